// The general records: their stored bytes, read back field for field, and the
// fields a stored record cannot do without.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "ayar/Ayar.h"
#include "io/veritabani/GenelKayitlar.h"
#include "support/KutuFixture.h"

namespace {

// The store's value encoding, written out by hand from the box format.
struct Bayt {
    QByteArray b;
    Bayt& u8(int v) {
        // Only the low eight bits of v are kept, so a field number, field count or kind byte above
        // 255 cannot be written with it.
        b.append(char(v));
        return *this;
    }
    Bayt& f64(double v) {
        // memcpy copies the double's bit pattern into an integer so the loop below can shift it
        // out.
        quint64 x;
        std::memcpy(&x, &v, 8);
        // The double is written least significant byte first; f64(1.0) gives 00 00 00 00 00 00 F0
        // 3F.
        for (int i = 0; i < 8; ++i) b.append(char((x >> (8 * i)) & 0xFF));
        return *this;
    }
    Bayt& u32(quint32 n) {
        // The length is also written least significant byte first, so u32(5) gives 05 00 00 00.
        for (int i = 0; i < 4; ++i) b.append(char((n >> (8 * i)) & 0xFF));
        return *this;
    }
    // A record value starts with one byte of 32 plus the type id, then the field count in one
    // byte; kayit(2, 7) gives 0x22 0x07.
    Bayt& kayit(int tip, int alanSayisi) { return u8(32 + tip).u8(alanSayisi); }
    // A field with no value is its number followed by kind 0, with nothing after it.
    Bayt& bos(int alan) { return u8(alan).u8(0); }
    Bayt& tam(int alan, double v) { return u8(alan).u8(1).f64(v); }
    Bayt& metin(int alan, const QByteArray& utf8) {
        // The length is the count of UTF-8 bytes, not characters, so "açık" has length 6 although
        // it has 4 characters.
        u8(alan).u8(4).u32(quint32(utf8.size()));
        b.append(utf8);
        return *this;
    }
    Bayt& baytlar(int alan, const QByteArray& v) {
        u8(alan).u8(5).u32(quint32(v.size()));
        b.append(v);
        return *this;
    }
    // A date-time is kind 18, then the milliseconds as f64, then one byte for the UTC flag.
    Bayt& tarih(int alan, double ms, bool utc) { return u8(alan).u8(18).f64(ms).u8(utc ? 1 : 0); }
};

// Each case pairs a record with the exact bytes it must encode to, and lists which of its field
// numbers may be missing.
struct Durum {
    const char* ad;
    std::shared_ptr<KutuKaydi> kayit;
    QByteArray bayt;
    std::set<int> istegeBagli;  // fields a stored record may lack
};

std::vector<Durum> durumlar() {
    std::vector<Durum> v;

    auto ayar = std::make_shared<Ayar>();
    // The text bytes in the expected frame are the UTF-8 form of this QString.
    ayar->grup = 2; ayar->anahtar = 14; ayar->zaman = 1765000000; ayar->deger = QString("açık");
    v.push_back({"setting", ayar,
                 Bayt().kayit(0, 4).tam(0, 2).tam(1, 14).tam(2, 1765000000).metin(3, "a\xC3\xA7\xC4\xB1k").b, {3}});
    auto ayarBos = std::make_shared<Ayar>();
    ayarBos->anahtar = 3;
    // The expected bytes show the defaults of an untouched setting: group -1, time 0, and the
    // value written as none.
    v.push_back({"setting without a value", ayarBos, Bayt().kayit(0, 4).tam(0, -1).tam(1, 3).tam(2, 0).bos(3).b, {3}});

    auto log = std::make_shared<Log>();
    log->zaman = KutuTarih{1765000000123000, false}; log->mesaj = "hata"; log->konum = "Yer";
    v.push_back({"log entry", log,
                 Bayt().kayit(1, 4).tarih(0, 1765000000123.0, false).metin(1, "hata").metin(2, "Yer").bos(3).b, {3}});
    auto logStack = std::make_shared<Log>();
    logStack->zaman = KutuTarih{5000, true}; logStack->stack = "#0 main";
    // The empty message and location are written as empty texts, not as none; this is why only
    // field 3 is listed as optional.
    v.push_back({"log entry with a stack", logStack,
                 Bayt().kayit(1, 4).tarih(0, 5, true).metin(1, "").metin(2, "").metin(3, "#0 main").b, {3}});

    auto mesaj = std::make_shared<Mesaj>();
    mesaj->id = 90; mesaj->metin = "Merhaba"; mesaj->ceviri = "Hello"; mesaj->zaman = 1765000001;
    mesaj->okunmaZamani = 1765000002; mesaj->yon = 1;
    mesaj->gonderiliyor = true;  // never stored
    v.push_back({"support message", mesaj,
                 Bayt().kayit(2, 7).tam(0, 90).metin(1, "Merhaba").metin(2, "Hello").bos(3).tam(4, 1765000001)
                     .tam(5, 1765000002).tam(6, 1).b,
                 {2, 3}});
    // The expected bytes show the empty text field 1 and the none field 2 that come from this
    // starting object.
    auto mesajDosya = Mesaj::bos();
    mesajDosya->id = -3; mesajDosya->dosyaAdi = "a.png"; mesajDosya->zaman = 7;
    v.push_back({"support message with a file", mesajDosya,
                 Bayt().kayit(2, 7).tam(0, -3).metin(1, "").bos(2).metin(3, "a.png").tam(4, 7).tam(5, 0).tam(6, 0).b,
                 {2, 3}});

    auto silinen = std::make_shared<Silinen>();
    silinen->id = 44; silinen->tabloAdi = "link"; silinen->zaman = 1765000003;
    // An empty optional set means that dropping any field of a deletion must make reading fail.
    v.push_back({"deletion", silinen, Bayt().kayit(3, 3).tam(0, 44).metin(1, "link").tam(2, 1765000003).b, {}});

    auto cihaz = std::make_shared<Cihaz>();
    cihaz->cihazId = "sifreli"; cihaz->uid = "u-1";
    v.push_back({"device", cihaz, Bayt().kayit(4, 2).metin(0, "sifreli").metin(1, "u-1").b, {1}});
    auto cihazUidsiz = std::make_shared<Cihaz>();
    // A default device writes its id as an empty text but its uid as none.
    v.push_back({"device without a uid", cihazUidsiz, Bayt().kayit(4, 2).metin(0, "").bos(1).b, {1}});

    auto cihazWeb = std::make_shared<CihazWeb>();
    cihazWeb->veri = "w";
    v.push_back({"web device", cihazWeb, Bayt().kayit(5, 1).metin(0, "w").b, {}});

    auto kullanici = std::make_shared<Kullanici>();
    kullanici->veri = "QUJD";
    v.push_back({"user", kullanici, Bayt().kayit(6, 1).metin(0, "QUJD").b, {}});

    auto dil = std::make_shared<DilAyar>();
    dil->languageCode = "zh"; dil->scriptCode = "Hant";
    v.push_back({"language", dil, Bayt().kayit(7, 3).metin(0, "zh").metin(1, "Hant").bos(2).b, {1, 2}});
    auto dilUlke = std::make_shared<DilAyar>();
    dilUlke->languageCode = "pt"; dilUlke->countryCode = "BR";
    v.push_back({"language with a country", dilUlke, Bayt().kayit(7, 3).metin(0, "pt").bos(1).metin(2, "BR").b, {1, 2}});

    auto gosterim = std::make_shared<Gosterim>();
    gosterim->ad = "liste"; gosterim->sayi = 12;
    v.push_back({"view count", gosterim, Bayt().kayit(8, 2).metin(0, "liste").tam(1, 12).b, {}});

    auto font = std::make_shared<RaporFont>();
    font->ad = "Sans"; font->bytes = QByteArray("\x00\x01\xFF", 3);
    v.push_back({"report font", font, Bayt().kayit(9, 2).metin(0, "Sans").baytlar(1, QByteArray("\x00\x01\xFF", 3)).b, {}});

    auto ek = std::make_shared<MesajDosya>();
    ek->bytes = "PNG";
    v.push_back({"attachment", ek, Bayt().kayit(11, 1).baytlar(0, "PNG").b, {}});

    auto resim = std::make_shared<OgreticiResim>();
    // Empty bytes are still written as kind 5 with a zero length.
    v.push_back({"tutorial image", resim, Bayt().kayit(12, 1).baytlar(0, "").b, {}});
    return v;
}

class GenelKayitlarTest : public KutuFixture {
protected:
    void SetUp() override {
        KutuFixture::SetUp();
        // Every record type used in durumlar is registered, so that lookups by tipId in the tests
        // find an adapter.
        for (auto a : {Ayar::adapter(), Log::adapter(), Mesaj::adapter(), Silinen::adapter(), Cihaz::adapter(),
                       CihazWeb::adapter(), Kullanici::adapter(), DilAyar::adapter(), Gosterim::adapter(),
                       RaporFont::adapter(), MesajDosya::adapter(), OgreticiResim::adapter()})
            KutuDeposu::inst().adapterKaydet(a);
    }
    // The store's own encoder is used, so the result includes the record's tag and count bytes as
    // well as its fields.
    static QByteArray kodla(std::shared_ptr<KutuKaydi> k) {
        return KutuDeposu::inst().degerKodla(KutuDeger(std::move(k)));
    }
    using Alanlar = std::vector<std::pair<int, KutuDeger>>;
    // The adapter's writer fills the field list in the order it writes the fields, which is the
    // same order as the expected bytes.
    static Alanlar yazilanlar(const KutuKaydi& k) {
        AlanYazici y;
        KutuDeposu::inst().adapter(k.tipId())->yaz(k, y);
        return y.alanlar;
    }
    // The fields as a reader gets them, one left out or one given another value.
    static AlanOkuyucu okuyucu(const Alanlar& l, int atla = -1, const KutuDeger* yerine = nullptr, int yerineNo = -1) {
        // With the default atla of -1, every field is kept. A replacement is used only when
        // yerineNo matches and yerine is not null.
        AlanOkuyucu o;
        for (const auto& [no, d] : l)
            if (no != atla) o.alanlar[no] = (no == yerineNo && yerine) ? *yerine : d;
        return o;
    }
    static AlanOkuyucu alanlar(const KutuKaydi& k) { return okuyucu(yazilanlar(k)); }
};

}  // namespace

TEST_F(GenelKayitlarTest, GoldenBytesPinEachRecordsStoredForm) {
    // The hex strings are compared so that a failure prints the two byte sequences in readable
    // form.
    for (const Durum& d : durumlar()) EXPECT_EQ(kodla(d.kayit).toHex(), d.bayt.toHex()) << d.ad;
}

// What the reader makes of the fields is written again to the same bytes.
TEST_F(GenelKayitlarTest, EachRecordReadsBackToTheSameBytes) {
    for (const Durum& d : durumlar()) {
        // The record is read from the field list its own writer produced. Re-encoding it below
        // must give the expected bytes again.
        auto geri = KutuDeposu::inst().adapter(d.kayit->tipId())->oku(alanlar(*d.kayit));
        ASSERT_TRUE(geri) << d.ad;
        EXPECT_EQ(geri->tipId(), d.kayit->tipId()) << d.ad;
        EXPECT_EQ(kodla(geri).toHex(), d.bayt.toHex()) << d.ad;
    }
}

// A required field left out, or of another kind, refuses the record; an
// optional one left out reads as none (and the setting's value keeps none).
TEST_F(GenelKayitlarTest, AMissingOrMistypedRequiredFieldRefusesTheRecord) {
    for (const Durum& d : durumlar()) {
        const KayitAdapterTemel* a = KutuDeposu::inst().adapter(d.kayit->tipId());
        // The full field list is read again for each field, so each case drops only one field.
        const Alanlar tam = yazilanlar(*d.kayit);
        for (const auto& [no, deger] : tam) {
            const AlanOkuyucu eksik = okuyucu(tam, no);
            if (d.istegeBagli.count(no)) {
                auto k = a->oku(eksik);
                // The record read without the field is written again. The field must still be
                // there, as none, so the writer always emits optional fields.
                const AlanOkuyucu geri = alanlar(*k);
                const KutuDeger* g = geri.alanlar.bul(no);
                ASSERT_NE(g, nullptr) << d.ad << " field " << no;
                EXPECT_TRUE(kutudeger::bosMu(*g)) << d.ad << " field " << no;
            } else {
                EXPECT_THROW(a->oku(eksik), KutuHatasi) << d.ad << " field " << no;
                // No case stores a truth value in any field, so true is the wrong kind for every
                // required field.
                const KutuDeger dogruluk(true);
                const AlanOkuyucu yanlis = okuyucu(tam, -1, &dogruluk, no);
                EXPECT_THROW(a->oku(yanlis), KutuHatasi) << d.ad << " field " << no << " as a truth value";
            }
        }
    }
}
