#!/usr/bin/env python3
"""Reads the PDF files the player's printing cases write.

  pdf_check.py pages <pdf>
      the number of pages (pdfinfo when installed, else the page objects)
  pdf_check.py ink <pdf> <page>
      "count r g b" of every colour other than white that the page shows,
      the most frequent first: the page rendered at 30 dots per inch
      (pdftoppm) when poppler is installed, else the pixels of the pictures
      the file holds
  pdf_check.py box <pdf> <page>
      where the page shows anything but white, as fractions of its width
      and height: "left top right bottom" (needs pdftoppm; status 77
      without it)
  pdf_check.py text <pdf> <page>
      the text of the page, line by line (needs pdftotext; status 77
      without it)
  pdf_check.py edges <pdf> <page> <r> <g> <b>
      "full partial" of the pictures the file holds: how many of their
      pixels show the colour (each channel within 48 of it) and how many
      lie between it and white (the edges of what is drawn in it)
Status 1 when the file is no PDF or lacks the page, 2 on wrong use.
"""
import collections
import re
import shutil
import subprocess
import sys
import zlib

WHITE = (255, 255, 255)


def fail(text, status=1):
    print(f"pdf_check: {text}", file=sys.stderr)
    sys.exit(status)


def read_pdf(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        fail(f"cannot read {path}: {error}")
    if not data.startswith(b"%PDF-"):
        fail(f"{path} is no PDF file")
    return data


def page_objects(data):
    return len(re.findall(rb"/Type\s*/Page(?![A-Za-z])", data))


def page_count(path, data):
    if shutil.which("pdfinfo"):
        said = subprocess.run(["pdfinfo", path], capture_output=True, text=True)
        if said.returncode != 0:
            fail(f"pdfinfo cannot read {path}: {said.stderr.strip()}")
        for line in said.stdout.splitlines():
            if line.startswith("Pages:"):
                return int(line.split()[1])
        fail(f"pdfinfo tells no page count of {path}")
    return page_objects(data)


def rendered(path, page):
    """The page as (width, height, rows of RGB bytes) at 30 dots per inch."""
    said = subprocess.run(["pdftoppm", "-r", "30", "-f", str(page), "-l", str(page), "-singlefile", path],
                          capture_output=True)
    if said.returncode != 0 or not said.stdout.startswith(b"P6"):
        fail(f"pdftoppm cannot render page {page} of {path}")
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", said.stdout)
    width, height = int(fields.group(1)), int(fields.group(2))
    return width, height, said.stdout[fields.end():]


def painted_pixels(data, page):
    """The pixels of the 8-bit RGB pictures in the file (Cairo puts each
    picture it paints in an image object of its own)."""
    if page > page_objects(data) or page < 1:
        fail(f"the file has no page {page}")
    pixels = []
    for match in re.finditer(rb"<<(.*?)>>\s*stream\r?\n", data, re.S):
        head = match.group(1)
        if not re.search(rb"/Subtype\s*/Image", head) or not re.search(rb"/DeviceRGB", head):
            continue
        end = data.find(b"endstream", match.end())
        body = data[match.end():end]
        if re.search(rb"/FlateDecode", head):
            body = zlib.decompressobj().decompress(body)
        pixels += [tuple(body[i:i + 3]) for i in range(0, len(body) - 2, 3)]
    return pixels


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("pages", "ink", "box", "text", "edges"):
        fail(__doc__, 2)
    command, path = sys.argv[1], sys.argv[2]
    data = read_pdf(path)
    if command == "pages":
        print(page_count(path, data))
        return
    page = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    if command == "text":
        if not shutil.which("pdftotext"):
            print("no pdftotext: skipped")
            sys.exit(77)
        said = subprocess.run(["pdftotext", "-raw", "-f", str(page), "-l", str(page), path, "-"],
                              capture_output=True, text=True)
        if said.returncode != 0:
            fail(f"pdftotext cannot read page {page} of {path}: {said.stderr.strip()}")
        print(said.stdout.replace("\f", ""), end="")
        return
    if command == "edges":
        if len(sys.argv) != 7:
            fail(__doc__, 2)
        colour = tuple(int(c) for c in sys.argv[4:7])
        full = partial = 0
        for pixel in painted_pixels(data, page):
            if max(abs(a - b) for a, b in zip(pixel, colour)) <= 48:
                full += 1
            elif pixel != WHITE:
                partial += 1
        print(full, partial)
        return
    if command == "box":
        if not shutil.which("pdftoppm"):
            print("no pdftoppm: skipped")
            sys.exit(77)
        width, height, rows = rendered(path, page)
        left, top, right, bottom = width, height, -1, -1
        for y in range(height):
            row = rows[y * width * 3:(y + 1) * width * 3]
            inked = [x for x in range(width) if tuple(row[x * 3:x * 3 + 3]) != WHITE]
            if inked:
                left, right = min(left, inked[0]), max(right, inked[-1] + 1)
                top, bottom = min(top, y), y + 1
        if right < 0:
            print("0 0 0 0")
            return
        print(f"{left / width:.3f} {top / height:.3f} {right / width:.3f} {bottom / height:.3f}")
        return
    if shutil.which("pdftoppm"):
        width, height, rows = rendered(path, page)
        pixels = [tuple(rows[i:i + 3]) for i in range(0, width * height * 3, 3)]
    else:
        pixels = painted_pixels(data, page)
    counts = collections.Counter(p for p in pixels if p != WHITE)
    for colour, count in counts.most_common():
        print(count, *colour)


main()
