#!/usr/bin/env python3
"""Writes the program's outlined icons: 24 x 24, black strokes, tinted where they are drawn."""
import pathlib

KOK = pathlib.Path(__file__).resolve().parents[2] / "assets"
SABLON = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" '
          'stroke="#000000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">{}</svg>\n')

IKONLAR = {
    '_standart/svg/ikon/arrow_back': '<path d="M20 12 H5"/><path d="M11 6 L5 12 L11 18"/>',
    '_standart/svg/ikon/check': '<path d="M5 12.5 L10 17.5 L19 7"/>',
    '_standart/svg/ikon/check_circle_outline': '<circle cx="12" cy="12" r="9"/><path d="M7.5 12.3 L10.5 15.3 L16.5 9"/>',
    '_standart/svg/ikon/close': '<path d="M6 6 L18 18"/><path d="M18 6 L6 18"/>',
    '_standart/svg/ikon/minimize': '<path d="M6 8 L12 14 L18 8"/><path d="M5 19 H19"/>',
    '_standart/svg/ikon/speaker_notes': '<path d="M4 4 H20 V16 H9 L4 20 Z"/><path d="M8 8 H16"/><path d="M8 12 H13"/>',
    '_standart/svg/ikon/speaker_notes_off': '<path d="M7 4 H20 V16 H19"/><path d="M15 16 H9 L4 20 V5"/><path d="M8 12 H12"/><path d="M3 3 L21 21"/>',
    '_standart/svg/ikon/info': '<circle cx="12" cy="12" r="9"/><path d="M12 11 V16"/><path d="M12 8 V8.01"/>',
    '_standart/svg/ikon/error_outline': '<circle cx="12" cy="12" r="9"/><path d="M12 7.5 V13"/><circle cx="12" cy="16.3" r="0.6" fill="#000000"/>',
    '_standart/svg/ikon/language': '<circle cx="12" cy="12" r="9"/><path d="M3 12 H21"/><path d="M12 3 C15 6 15 18 12 21 C9 18 9 6 12 3"/>',
    '_standart/svg/ikon/more_vert': '<circle cx="12" cy="5.5" r="0.8" fill="#000000"/><circle cx="12" cy="12" r="0.8" fill="#000000"/><circle cx="12" cy="18.5" r="0.8" fill="#000000"/>',
    '_standart/svg/ikon/search': '<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15 L20 20"/>',
    '_standart/svg/ikon/settings': '<circle cx="12" cy="12" r="3"/><path d="M12 2.5 V5.5 M12 18.5 V21.5 M2.5 12 H5.5 M18.5 12 H21.5 M5.3 5.3 L7.4 7.4 M16.6 16.6 L18.7 18.7 M5.3 18.7 L7.4 16.6 M16.6 7.4 L18.7 5.3"/>',
    '_standart/svg/ikon/shield_question': '<path d="M12 3 L19 6 V11 C19 15.5 16 19 12 21 C8 19 5 15.5 5 11 V6 Z"/><path d="M10 9.5 C10 8.3 10.9 7.5 12 7.5 C13.1 7.5 14 8.3 14 9.4 C14 11 12 11.2 12 13"/><circle cx="12" cy="16" r="0.6" fill="#000000"/>',
    '_standart/svg/ikon/sort': '<path d="M4 7 H20"/><path d="M4 12 H14"/><path d="M4 17 H9"/>',
    '_standart/svg/ikon/text_increase': '<path d="M3 19 L8.5 5 L14 19"/><path d="M5.2 14 H11.8"/><path d="M18 8 V14 M15 11 H21"/>',
    '_standart/svg/ikon/directions': '<path d="M12 2.5 L21.5 12 L12 21.5 L2.5 12 Z"/><path d="M9 15 V11.5 H15"/><path d="M13 9.5 L15 11.5 L13 13.5"/>',
    '_standart/svg/ikon/looks_two': '<rect x="3.5" y="3.5" width="17" height="17" rx="2.5"/><path d="M9.5 9.5 C9.5 8 10.6 7.5 12 7.5 C13.4 7.5 14.5 8.3 14.5 9.7 C14.5 11.8 9.5 13.5 9.5 16.5 H14.5"/>',
    '_standart/svg/ikon/invert_colors': '<path d="M12 3 L17.5 9.5 C20.5 13 19 20.5 12 20.5 C5 20.5 3.5 13 6.5 9.5 Z"/><path d="M12 3 V20.5 C5 20.5 3.5 13 6.5 9.5 Z" fill="#000000"/>',
    '_standart/svg/ikon/visibility': '<path d="M2 12 C4.5 7.5 8 5.5 12 5.5 C16 5.5 19.5 7.5 22 12 C19.5 16.5 16 18.5 12 18.5 C8 18.5 4.5 16.5 2 12 Z"/><circle cx="12" cy="12" r="3"/>',
    '_standart/svg/ikon/sort_by_alpha': '<path d="M3 13 L6 5 L9 13"/><path d="M4 10.5 H8"/><path d="M3 16 H9 L3 21 H9"/><path d="M17 4 V19"/><path d="M14 16 L17 19.5 L20 16"/>',
    '_standart/svg/ikon/sync': '<path d="M19 12 A7 7 0 0 0 6.5 7.5"/><path d="M6.5 3.5 V7.5 H10.5"/><path d="M5 12 A7 7 0 0 0 17.5 16.5"/><path d="M17.5 20.5 V16.5 H13.5"/>',
    '_standart/svg/ikon/send': '<path d="M3.5 4.5 L21 12 L3.5 19.5 L6 12 Z"/><path d="M6 12 H12"/>',
    '_standart/svg/ikon/view_in_ar': '<path d="M12 4 L19 8 V16 L12 20 L5 16 V8 Z"/><path d="M5 8 L12 12 L19 8"/><path d="M12 12 V20"/>',
    '_standart/svg/ikon/cancel': '<path d="M12 2 A10 10 0 1 0 12 22 A10 10 0 1 0 12 2 Z M14.40 7.90 L16.10 9.60 L13.70 12.00 L16.10 14.40 L14.40 16.10 L12.00 13.70 L9.60 16.10 L7.90 14.40 L10.30 12.00 L7.90 9.60 L9.60 7.90 L12.00 10.30 Z" fill="#000000" fill-rule="evenodd" stroke="none"/>',
    '_standart/svg/ikon/support_agent': '<path d="M5 13 V11 C5 7.1 8.1 4 12 4 C15.9 4 19 7.1 19 11 V13"/><rect x="3.5" y="11" width="3" height="5" rx="1"/><rect x="17.5" y="11" width="3" height="5" rx="1"/><path d="M19 16 C19 18 17.5 19.5 15 19.5 H13"/><circle cx="12" cy="12" r="3.5"/>',
    '_standart/svg/ikon/library_add': '<rect x="7" y="3" width="14" height="14" rx="1.5"/><path d="M3 7 V19.5 C3 20.3 3.7 21 4.5 21 H17"/><path d="M14 6.5 V13.5 M10.5 10 H17.5"/>',
    '_standart/svg/ikon/warning_amber': '<path d="M12 3 L22 20 H2 Z"/><path d="M12 10 V14"/><circle cx="12" cy="17" r="0.6" fill="#000000"/>',
    '_standart/svg/menu': '<path d="M4 6 H20"/><path d="M4 12 H20"/><path d="M4 18 H20"/>',
    '_standart/svg/youtube': '<circle cx="12" cy="12" r="9"/><path d="M10 8.5 L15.5 12 L10 15.5 Z" fill="#000000"/>',
    'svg/cihazKapat': '<path d="M12 3 V11"/><path d="M7 5.8 A7.5 7.5 0 1 0 17 5.8"/>',
    'svg/cihaziYenidenBaslat': '<path d="M19.5 12 A7.5 7.5 0 1 1 16.5 6"/><path d="M17 2.5 V6.5 H13"/>',
    'svg/gorunur': '<path d="M2 12 C4.5 7.5 8 5.5 12 5.5 C16 5.5 19.5 7.5 22 12 C19.5 16.5 16 18.5 12 18.5 C8 18.5 4.5 16.5 2 12 Z"/><circle cx="12" cy="12" r="3"/>',
    'svg/kilitli': '<rect x="5" y="10.5" width="14" height="10" rx="2"/><path d="M8 10.5 V7.5 C8 5.3 9.8 3.5 12 3.5 C14.2 3.5 16 5.3 16 7.5 V10.5"/><path d="M12 14.5 V16.5"/>',
    'svg/link': '<path d="M10 14 L14 10"/><path d="M11 6.5 L13 4.5 C14.7 2.8 17.3 2.8 19 4.5 C20.7 6.2 20.7 8.8 19 10.5 L17 12.5"/><path d="M13 17.5 L11 19.5 C9.3 21.2 6.7 21.2 5 19.5 C3.3 17.8 3.3 15.2 5 13.5 L7 11.5"/>',
    'svg/mesaj': '<path d="M4 5 H20 V16 H9 L5 20 V16 H4 Z"/><path d="M8 9 H16"/><path d="M8 12.5 H13"/>',
    'svg/sifre': '<rect x="3" y="7" width="18" height="10" rx="2"/><circle cx="7.5" cy="12" r="0.9" fill="#000000"/><circle cx="12" cy="12" r="0.9" fill="#000000"/><circle cx="16.5" cy="12" r="0.9" fill="#000000"/>',
    'svg/usb': '<rect x="8" y="2.5" width="8" height="5" rx="0.5"/><path d="M10.5 4.5 V5.5 M13.5 4.5 V5.5"/><rect x="6" y="7.5" width="12" height="14" rx="2"/>',
}


def main():
    for ad, govde in IKONLAR.items():
        hedef = KOK / (ad + ".svg")
        hedef.parent.mkdir(parents=True, exist_ok=True)
        hedef.write_text(SABLON.format(govde))
    print(f"{len(IKONLAR)} icons written")


if __name__ == "__main__":
    main()
