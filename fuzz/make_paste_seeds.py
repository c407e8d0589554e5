#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_paste (fuzz/corpus/fuzz_paste/): the hostile clipboards the log
must survive (resources to load, deep nesting, huge content cut to the fuzzer's 64 KiB, images,
long clusters) and ordinary ones. Input layout: see fuzz_paste.cpp."""
import os
import struct
import zlib

RTF, TEXT, HTML, PNG = 1, 2, 4, 8
RTF_ONLY, SELECT_ALL, CARET_START = 0x10, 0x20, 0x40
MAX = 65536 - 1


def seed(switches, rtf=b"", text="", html="", png=b""):
    parts = [rtf, text.encode("utf-8"), html.encode("utf-8"), png]
    return (bytes([switches]) + b"\xff\xfe".join(parts))[:MAX + 1]


def png_bytes():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * 8 for _ in range(8))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


COLOURS = rb"{\colortbl;\red255\green0\blue0;\red0\green255\blue0;}"
LOG_RTF = (rb"{\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Tahoma;}}" + COLOURS
           + rb"\f0\fs16\cf1  -----  All results shown here are purely theorical ! -----\par\par"
           + rb"\cf2 Elec power (applied to speaker) = \cf1 10.0 W\par}")
LIBREOFFICE_RTF = (rb"{\rtf1\ansi\deff4\adeflang1025{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}"
                   rb"{\f4\fswiss\fprq2\fcharset0 Liberation Sans;}}" + COLOURS
                   + rb"{\stylesheet{\s0\snext0 Normal;}}{\*\generator LibreOffice/7.4}"
                   + rb"\pard\plain \s0\f4\fs24{\cf1 red} and {\cf2 green} words\par"
                   + rb"\pard\plain \s0\f4\fs24 caf\'e9 \u8364\'3f\par}")

SEEDS = {
    "file_image": seed(HTML, html='<img src="file:///dev/zero">after'),
    "file_image_passwd": seed(HTML | TEXT, html='<img src="/etc/passwd">', text=""),
    "pipe_image": seed(HTML, html='<img src="file:///tmp/fifo">x'),
    "style_sheet": seed(HTML, html='<link rel="stylesheet" href="file:///dev/zero"><p>z</p>'),
    "background": seed(HTML, html='<table background="/dev/zero"><tr><td>y</td></tr></table>'
                       '<p style="background-image: url(/dev/zero)">t</p>'),
    "tables_22": seed(HTML, html="<table><tr><td>" * 22 + "cell" + "</td></tr></table>" * 22),
    "tables_3000": seed(HTML, html="<table><tr><td>" * 3000 + "cell"),
    "lists_3000": seed(HTML, html="<ul><li>" * 3000 + "item"),
    "html_entities": seed(HTML, html="<p>a&amp;b&#x1F600;&#0;&unknown;</p><!-- c --><script>d</script>"),
    "rtf_paragraphs": seed(RTF, rtf=b"{\\rtf1 " + b"x\\par " * 11000 + b"}"),
    "rtf_colour_runs": seed(RTF, rtf=b"{\\rtf1" + COLOURS + b"\\cf1 a\\cf2 b" * 6000 + b"}"),
    "rtf_runs_at_limit": seed(RTF, rtf=b"{\\rtf1" + COLOURS + b"\\cf1 a\\cf2 b" * 500 + b"}"),
    "rtf_deep": seed(RTF | TEXT, rtf=b"{\\rtf1 " + b"{" * 5000 + b"x", text="fallback"),
    "text_lines": seed(TEXT, text="x\n" * 32000),
    "text_one_line": seed(TEXT, text="x" * 65000),
    "text_words": seed(TEXT, text="lorem ipsum " * 800),
    "text_stacked_marks": seed(TEXT, text="a" + "\u0301" * 30000),
    "text_marks_at_limit": seed(TEXT, text=("a" + "\u0301" * 30) * 300),
    "text_jamo": seed(TEXT, text="\u1100" * 20000),
    "text_emoji_joined": seed(TEXT, text="\U0001F468\u200d" * 9000),
    "text_bidi": seed(TEXT, text="\u202b\u05d0a\u202a" * 4000),
    "text_separators": seed(TEXT, text="a\u2028b\u2029c\ufdd0d\ufdd1e\r\nf\rg\ufffc"),
    "png_only": seed(PNG, png=png_bytes()),
    "rtf_only_html": seed(HTML | RTF_ONLY, html="<b>html</b>"),
    "rtf_only_text": seed(TEXT | RTF_ONLY, text="plain"),
    "editor_text": seed(TEXT | CARET_START, text="first line\nsecond line\n"),
    "libreoffice": seed(RTF | TEXT | HTML, rtf=LIBREOFFICE_RTF, text="red and green words\n",
                        html="<p><font color=red>red</font> and green words</p>"),
    "log_copy": seed(RTF | SELECT_ALL, rtf=LOG_RTF),
    "log_copy_rtf_only": seed(RTF | RTF_ONLY, rtf=LOG_RTF),
    "nothing": seed(0),
}

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "fuzz_paste")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    print(f"{len(SEEDS)} seeds in {out}")
