// The program's entry. Command-line arguments are not interpreted.
#include "shell/entry/run_application.h"

int main() { orvexa::shell::run_application(); }
