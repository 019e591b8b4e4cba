#!/usr/bin/env python3
"""Writes the language files of every selectable language.

Shared texts go to assets/_standart/dil/<name>.json, the board program's texts to
assets/dil/<name>.json. A language with its own source file here
(metinler_<name>.json, uygulama_<name>.json) gets those texts; every other one
carries the English texts until it is translated.
"""
import json
import pathlib

KOK = pathlib.Path(__file__).resolve().parents[2]
BURASI = pathlib.Path(__file__).resolve().parent

# File names of the language table's entries, in table order.
DILLER = """
af am ar as az bg bn bs ca cs da de el en es et fa fi fil fr fr_CA gu he hi hr hu
hy id is it ja kk km kn ko lo lt lv ml mr ms my nb ne nl or pa pl ps pt pt_PT ro ru
sk sl sq sr_Cyrl sr_Latn sv sw ta te th to tr uk ur vi zh_Hans zh_Hant
""".split()


def oku(on_ek, ad):
    yol = BURASI / f"{on_ek}_{ad}.json"
    if not yol.exists():
        yol = BURASI / f"{on_ek}_en.json"
    return json.loads(yol.read_text(encoding="utf-8"))


def yaz(klasor, ad, metinler):
    hedef = KOK / "assets" / klasor / f"{ad}.json"
    hedef.parent.mkdir(parents=True, exist_ok=True)
    hedef.write_text(json.dumps(metinler, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def main():
    assert len(DILLER) == 70, len(DILLER)
    for ad in DILLER:
        yaz("_standart/dil", ad, oku("metinler", ad))
        yaz("dil", ad, oku("uygulama", ad))
    print(f"{len(DILLER)} languages written")


if __name__ == "__main__":
    main()
