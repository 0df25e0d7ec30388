#!/usr/bin/env python3
"""Lists the functions of the C++ sources below the given folders (src/ by
default) by length in lines, longest first.

    tools/function_lengths.py [--over N] [FOLDER ...]

A function runs from the first line of its declaration to its closing
brace; lambdas and local classes count toward the function that holds
them. With --over N only longer ones are listed, and the exit status is 1
when there is one. The parse is a brace matcher over the text without its
comments, strings and preprocessor lines, not a compiler: enough for code
as clang-format writes it.
"""
import os, re, sys

def strip(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            seg = text[i:j + 2]
            out.append("\n" * seg.count("\n"))
            i = j + 2
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i)
            seg = text[i:end]
            out.append('""' + "\n" * seg.count("\n"))
            i = end + len(m.group(1)) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)

CONTROL = re.compile(r"\b(if|for|while|switch|catch)\s*\(")
SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b|extern\s*\"\"")

def functions(path):
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    text = re.sub(r"^\s*#.*$", "", text, flags=re.M)
    stack = []          # kinds: 'scope', 'fn', 'blk'
    head_start = 0      # offset where the current declaration began
    results = []
    line_of = lambda off: text.count("\n", 0, off) + 1
    for i, c in enumerate(text):
        if c == "{":
            head = text[head_start:i]
            in_fn = any(k[0] == "fn" for k in stack)
            if in_fn:
                stack.append(("blk",))
            elif SCOPE.search(head) and "(" not in head.split("{")[0].split(":")[0]:
                stack.append(("scope",))
            elif ")" in head and not CONTROL.search(head) and not re.search(r"=\s*$", head.strip()):
                h = head.strip()
                m = re.search(r"([~\w:]+(?:operator\s*\S+)?)\s*\(", h)
                name = m.group(1) if m else "?"
                start = head_start + (len(head) - len(head.lstrip()))
                stack.append(("fn", name, start))
            else:
                stack.append(("blk",))
            head_start = i + 1
        elif c == "}":
            if stack:
                k = stack.pop()
                if k[0] == "fn":
                    results.append((line_of(i) - line_of(k[2]) + 1, path, line_of(k[2]), k[1]))
            head_start = i + 1
        elif c == ";":
            head_start = i + 1
    return results

def main(argv):
    limit = int(argv[argv.index("--over") + 1]) if "--over" in argv else 0
    roots = [a for a in argv if not a.startswith("--") and not a.isdigit()] or ["src"]
    rows = []
    for root in roots:
        for base, _, files in os.walk(root):
            for f in files:
                if f.endswith((".cpp", ".hpp", ".h")):
                    rows += functions(os.path.join(base, f))
    rows.sort(reverse=True)
    for length, path, line, name in rows:
        if length > limit:
            print(f"{length:4d}  {path}:{line}  {name}")
    return 1 if limit and any(r[0] > limit for r in rows) else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
