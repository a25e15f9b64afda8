"""Reads the Orvexa window's accessibility tree through AT-SPI, as a screen reader does, and
checks it against the query's records in the words of the language's catalog: the heading, both
buttons by name, and for every card its adapter name and each label with its value (the failure
card is one such card); then presses About through its action and reads the dialog with its
texts.

    read_window_tree.py RECORDS_JSON|failure CATALOG_JSON
"""
import json
import sys
import time

import pyatspi

APPLICATION = "com.orvexa.app"


def node_text(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def document_of(application):
    """The web document inside the application's frame, found breadth first."""
    queue = [application]
    while queue:
        node = queue.pop(0)
        if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
            return node
        queue.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return None


def read_document(document):
    """(role, name, lines of text) of every node of the document, depth first."""
    found = []

    def walk(node):
        lines = [line for line in node_text(node).split("\n") if line]
        found.append((node.getRoleName(), node.name, lines))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i))

    for i in range(document.childCount):
        walk(document.getChildAtIndex(i))
    return found


def about_texts(catalog):
    return ["Orvexa v0.1.0", catalog["about.intro"], catalog["about.feature1"],
            catalog["about.feature2"], catalog["about.feature3"], catalog["about.author"]]


def read_about_dialog(document, catalog):
    """Presses the About button as a screen reader's user does and gives the dialog's name and
    the lines of text inside it, or None when no dialog comes."""
    about = next((n for n in nodes_under(document)
                  if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                  and n.name == catalog["header.about"]), None)
    if about is None:
        return None
    about.queryAction().doAction(0)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        dialog = next((n for n in nodes_under(document) if n.getRole() == pyatspi.ROLE_DIALOG),
                      None)
        if dialog is not None:
            lines = [line.strip("•￼ ") for n in nodes_under(dialog)
                     for line in node_text(n).split("\n")]
            if all(text in lines for text in about_texts(catalog)):
                return dialog.name, lines
        time.sleep(0.3)
    return None


def nodes_under(node):
    # The tree changes while the page opens a dialog: a child counted a moment ago may be gone
    # (None) when asked for. The callers poll, so a walk that misses it is simply read again.
    found = [node]
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found.extend(nodes_under(child))
    return found


def expected_cards(records, catalog):
    """The panels a card's header and detail rows give: the name, then label and value; the
    reply's placeholder record and its "N/A" in the catalog's words."""
    def shown(value):
        return catalog["card.notAvailable"] if value == "N/A" else value

    panels = []
    for r in records:
        placeholder = r["friendly_name"] == "Error" and r["ip"] == "未能获取网络接口信息"
        panels.append([catalog["placeholder.name"] if placeholder else r["friendly_name"]])
        panels.append([catalog["card.ipv4Address"],
                       catalog["placeholder.message"] if placeholder else r["ip"]])
        panels.append([catalog["card.ipv6Address"], shown(r.get("ipv6") or "N/A")])
        panels.append([catalog["card.subnetMask"] if r["is_ipv4"] else catalog["card.prefixLength"],
                       shown(r["subnet_mask"])])
        panels.append([catalog["card.defaultGateway"], shown(r["gateway"])])
    return panels


def main():
    with open(sys.argv[2], encoding="utf-8") as file:
        catalog = json.load(file)
    if sys.argv[1] == "failure":
        # The page's own card for a failed call.
        records = [{"friendly_name": catalog["failureCard.name"],
                    "ip": catalog["failureCard.message"], "subnet_mask": "N/A", "gateway": "N/A",
                    "is_ipv4": True}]
    else:
        records = json.loads(sys.argv[1])
    want_cards = expected_cards(records, catalog)
    tree = []
    # The cards come once the page's call is answered; the tree follows the page.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        app = next((a for a in apps if a is not None and a.name == APPLICATION), None)
        document = document_of(app) if app is not None else None
        tree = read_document(document) if document is not None else []
        cards = [lines for role, _, lines in tree if role == "panel"]
        if cards == want_cards:
            break
        time.sleep(0.5)

    for role, name, lines in tree:
        print(f"{role}: {name!r} {lines}")
    failures = []
    roles_and_names = [(role, name) for role, name, _ in tree]
    for want in [("heading", catalog["header.title"]), ("push button", catalog["header.about"]),
                 ("push button", catalog["header.refresh"])]:
        if want not in roles_and_names:
            failures.append(f"no {want[0]} named {want[1]!r}")
    cards = [lines for role, _, lines in tree if role == "panel"]
    if cards != want_cards:
        failures.append(f"the cards read {cards}, not {want_cards}")
    about = read_about_dialog(document, catalog) if document is not None else None
    if about is None:
        failures.append(f"no dialog with {about_texts(catalog)} after pressing About")
    else:
        print(f"dialog: {about[0]!r} {[line for line in about[1] if line]}")
        if about[0] != catalog["about.title"]:
            failures.append(f"the dialog is named {about[0]!r}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
