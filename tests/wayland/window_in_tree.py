"""Prints "app_id x y width height" of the content of process PID's window in sway's window
tree (swaymsg -t get_tree, on standard input), in logical pixels; nothing when it has none.

    window_in_tree.py PID
"""
import json
import sys


def find(node, pid):
    if node.get("pid") == pid:
        outer, inner = node["rect"], node["window_rect"]
        return (node.get("app_id"), outer["x"] + inner["x"], outer["y"] + inner["y"],
                inner["width"], inner["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child, pid)
        if found:
            return found
    return None


window = find(json.load(sys.stdin), int(sys.argv[1]))
if window:
    print(*window)
