// The school records: their stored bytes, their JSON form and the link search.

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>

#include "io/veritabani/KutuDeposu.h"
#include "virelomodel/OkulFixture.h"

namespace {

using ojson = nlohmann::ordered_json;

// The store's value encoding, written out by hand from the box format.
struct Bayt {
    QByteArray b;
    Bayt& u8(int v) {
        b.append(char(v));
        return *this;
    }
    Bayt& tam(int alan, double v) {  // integer: type 1, the value as a little-endian double
        u8(alan).u8(1);
        quint64 x;
        std::memcpy(&x, &v, 8);
        // The eight bytes are written lowest first.
        for (int i = 0; i < 8; ++i) b.append(char((x >> (8 * i)) & 0xFF));
        return *this;
    }
    Bayt& metin(int alan, const QByteArray& utf8) {  // text: type 4, u32 length, bytes
        u8(alan).u8(4);
        // The length is the count of UTF-8 bytes, written lowest byte first.
        for (int i = 0; i < 4; ++i) b.append(char((quint32(utf8.size()) >> (8 * i)) & 0xFF));
        b.append(utf8);
        return *this;
    }
    Bayt& bos(int alan) { return u8(alan).u8(0); }
};

// Wraps the record in a KutuDeger and runs the store's own value encoder, the same path a stored
// record takes.
QByteArray kodla(std::shared_ptr<KutuKaydi> k) { return KutuDeposu::inst().degerKodla(KutuDeger(std::move(k))); }

class OkulKayitlariTest : public OkulFixture {};

// Hex is compared so that a failure shows the exact differing bytes. In every expectation the
// numbered fields from 2 up come first and fields 0 and 1 last, and the second byte equals the
// count of fields that follow.
TEST_F(OkulKayitlariTest, GoldenBytesPinEachRecordsStoredForm) {
    auto link = std::make_shared<LinkEntity>();
    link->id = 7000; link->zaman = 1765000000; link->c = 7; link->d = "Okul"; link->e = "http://x"; link->f = 57947;
    EXPECT_EQ(kodla(link).toHex(),
              Bayt().u8(132).u8(6).tam(2, 7).metin(3, "Okul").metin(4, "http://x").tam(5, 57947).tam(0, 7000)
                  .tam(1, 1765000000).b.toHex());

    auto mesaj = std::make_shared<MesajEntity>();
    mesaj->id = 7100; mesaj->zaman = 1765000001; mesaj->c = 7; mesaj->d = 42; mesaj->e = "Günaydın";
    mesaj->f.push_back(std::make_shared<MesajTahtaEntity>());  // rows are not stored
    EXPECT_EQ(kodla(mesaj).toHex(),
              Bayt().u8(134).u8(5).tam(2, 7).tam(3, 42).metin(4, "G\xC3\xBCnayd\xC4\xB1n").tam(0, 7100)
                  .tam(1, 1765000001).b.toHex());

    auto satir = std::make_shared<MesajTahtaEntity>();
    satir->id = 7200; satir->zaman = 5; satir->c = 7; satir->d = 7100; satir->e = 70; satir->f = -1;
    EXPECT_EQ(kodla(satir).toHex(),
              Bayt().u8(135).u8(6).tam(2, 7).tam(3, 7100).tam(4, 70).tam(5, -1).tam(0, 7200).tam(1, 5).b.toHex());

    auto okul = std::make_shared<OkulEntity>();
    okul->id = 7; okul->zaman = 9; okul->c = 1; okul->d = "D"; okul->e = 2; okul->f = 3; okul->g = "G";
    okul->h = "H"; okul->k = "K"; okul->l = "L"; okul->m = "M";  // n stays none
    EXPECT_EQ(kodla(okul).toHex(),
              Bayt().u8(136).u8(12).tam(2, 1).metin(3, "D").tam(4, 2).tam(5, 3).metin(6, "G").metin(7, "H")
                  .metin(8, "K").metin(9, "L").metin(10, "M").bos(11).tam(0, 7).tam(1, 9).b.toHex());
    // Setting n changes only field 11, from an empty marker to a text; the field count stays 12.
    okul->n = "{}";
    EXPECT_EQ(kodla(okul).toHex(),
              Bayt().u8(136).u8(12).tam(2, 1).metin(3, "D").tam(4, 2).tam(5, 3).metin(6, "G").metin(7, "H")
                  .metin(8, "K").metin(9, "L").metin(10, "M").metin(11, "{}").tam(0, 7).tam(1, 9).b.toHex());

    auto kullanici = std::make_shared<OkulKullaniciEntity>();
    kullanici->id = 700; kullanici->zaman = 1; kullanici->c = 7; kullanici->d = 41; kullanici->e = "A";
    kullanici->f = 0; kullanici->g = "";
    EXPECT_EQ(kodla(kullanici).toHex(),
              Bayt().u8(137).u8(7).tam(2, 7).tam(3, 41).metin(4, "A").tam(5, 0).metin(6, "").tam(0, 700).tam(1, 1)
                  .b.toHex());

    auto tahta = std::make_shared<TahtaEntity>();
    tahta->id = 70; tahta->zaman = 2; tahta->c = 101; tahta->d = 7; tahta->e = "5-A"; tahta->f = 0;
    EXPECT_EQ(kodla(tahta).toHex(),
              Bayt().u8(138).u8(6).tam(2, 101).tam(3, 7).metin(4, "5-A").tam(5, 0).tam(0, 70).tam(1, 2).b.toHex());
}

TEST_F(OkulKayitlariTest, RecordsComeBackFromTheFileFieldForField) {
    auto okul = OkulEntity::fromJson(ojson::parse(
        R"({"a":7,"b":11,"c":1,"d":"Okul","e":2,"f":3,"g":"KOD7","h":"h","k":"k","l":"sir","m":"m","n":"{\"a\":7}"})"));
    // Stored with n still none, to check that none survives the file.
    auto okul2 = std::make_shared<OkulEntity>();  // n none
    okul2->id = 8;
    auto mesaj = MesajEntity::fromJson(ojson::parse(R"({"a":1,"b":2,"c":7,"d":42,"e":"x"})"));
    test::bekle(vt().okul().box().add(okul));
    test::bekle(vt().okul().box().add(okul2));
    test::bekle(vt().mesaj().box().add(mesaj));

    // The store, the box service and the database are all reset, then settings and database are
    // opened again. After this the listings can only come from what was written to the file.
    KutuDeposu::inst().testIcinSifirla();
    GenelKutuServis::testIcinSifirla();
    Veritabani::inst().testIcinSifirla();
    test::bekle(GenelAyar::inst().init());
    test::bekle(vt().init());

    auto okullar = test::bekle(vt().okul().listele());
    ASSERT_EQ(okullar.size(), 2u);
    // Comparing JSON forms covers every field at once.
    EXPECT_EQ(okullar[0]->toJson(), okul->toJson());
    // The first record added gets key 0.
    EXPECT_EQ(okullar[0]->hivKey, std::optional<qint64>(0));
    EXPECT_FALSE(okullar[1]->n.has_value());
    EXPECT_EQ(test::bekle(vt().mesaj().listele())[0]->toJson(), mesaj->toJson());
}

TEST_F(OkulKayitlariTest, JsonDefaultsAndWrongTypes) {
    // Absent or null keys give the defaults; the school's n becomes "".
    auto okul = OkulEntity::fromJson(ojson::parse(R"({"a":7,"d":null})"));
    EXPECT_EQ(okul->id, 7);
    // With b absent, zaman takes the time of making.
    EXPECT_EQ(okul->zaman, simdi);
    EXPECT_EQ(okul->d, "");
    // A school read from JSON gets an empty text for n, while a default-built one keeps none.
    EXPECT_EQ(okul->n, std::optional<QString>(""));
    EXPECT_EQ(okul->getOkulAyarData().a, -1);
    EXPECT_TRUE(okul->getOkulAyarData().c.a.empty());
    EXPECT_FALSE(OkulEntity().n.has_value());

    // A text where rows belong gives no rows instead of an error.
    auto mesaj = MesajEntity::fromJson(ojson::parse(R"({"a":1,"e":"x","f":"not a list"})"));
    EXPECT_EQ(mesaj->d, 0);
    EXPECT_TRUE(mesaj->f.empty());
    mesaj = MesajEntity::fromJson(ojson::parse(R"({"a":1,"f":[{"a":5,"c":7,"d":1,"e":2,"f":3}]})"));
    ASSERT_EQ(mesaj->f.size(), 1u);
    EXPECT_EQ(mesaj->f[0]->id, 5);
    // toJson writes every key a to f, defaults included, and each row in full inside f.
    EXPECT_EQ(mesaj->toJson().dump(),
              R"({"a":1,"b":1700000000,"c":0,"d":0,"e":"","f":[{"a":5,"b":1700000000,"c":7,"d":1,"e":2,"f":3}]})");

    const char* yanlislar[] = {
        R"({"a":"7"})",           // text for an integer
        R"({"a":1,"e":5})",       // integer for a text
        R"({"a":1.5})",           // a real number is no integer
        R"({"a":1,"f":[1]})",     // a row that is no object
        R"([1])",                 // no object at all
    };
    // Any std::exception is accepted here; the kind is not pinned.
    for (const char* j : yanlislar) EXPECT_THROW(MesajEntity::fromJson(ojson::parse(j)), std::exception) << j;
    EXPECT_THROW(TahtaEntity::fromJson(ojson::parse(R"({"a":1,"d":"7"})")), std::exception);
    // An object for n is refused, though n is itself a JSON text.
    EXPECT_THROW(OkulEntity::fromJson(ojson::parse(R"({"a":1,"n":{}})")), std::exception);
}

TEST_F(OkulKayitlariTest, RecordsEqualByIdOnly) {
    auto a = TahtaEntity::fromJson(ojson::parse(R"({"a":70,"e":"bir"})"));
    auto b = TahtaEntity::fromJson(ojson::parse(R"({"a":70,"e":"iki","d":9})"));
    auto c = TahtaEntity::fromJson(ojson::parse(R"({"a":71,"e":"bir"})"));
    // a and b differ in e and d but share id 70, so isEsit holds.
    EXPECT_TRUE(a->isEsit(*b));
    EXPECT_FALSE(a->isEsit(*c));
}

// Both sides upper-cased: a search matches the title or the address whatever
// the case of either; one that matches neither fails.
TEST_F(OkulKayitlariTest, LinkSearchMatchesTitleThenAddress) {
    LinkEntity l;
    l.d = "Math";
    l.e = "http://okul.example/fizik";
    const std::pair<const char*, bool> aramalar[] = {
        {"aT", true},            // in the title, in another case on both sides
        {"MATH", true},          // the title, a capital search
        {"FIZIK", true},         // only in the address, which is in small letters
        {"okul.EXAMPLE", true},  // only in the address, mixed case
        {"kimya", false},
        {"", true},
    };
    for (const auto& [aranan, sonuc] : aramalar) EXPECT_EQ(l.isEslesiyor(aranan), sonuc) << aranan;
}

TEST_F(OkulKayitlariTest, RichTextBodyIsRecognisedByItsInsertKey) {
    MesajEntity m;
    m.e = R"([{"insert":"Merhaba\n"}])";
    // The body is recognised by an insert key inside a JSON list.
    EXPECT_TRUE(m.isZenginMetin());
    // The word insert in plain text is not enough.
    m.e = "insert here";
    EXPECT_FALSE(m.isZenginMetin());
}

TEST_F(OkulKayitlariTest, AStoredRecordMissingAFieldDoesNotRead) {
    // Field 11 of the school left out: the adapter refuses the record.
    AlanOkuyucu o;
    // Fields 0 to 10 get the kinds the golden bytes show: integers at 0, 1, 2, 4 and 5, texts at 3
    // and 6 to 10.
    for (int i : {0, 1, 2, 4, 5}) o.alanlar[i] = qint64(1);
    for (int i : {3, 6, 7, 8, 9, 10}) o.alanlar[i] = QString("x");
    EXPECT_THROW(OkulEntity::adapter()->oku(o), std::exception);
    // An explicit empty marker in field 11 reads as a school without n, unlike a missing field,
    // which throws.
    o.alanlar[11] = KutuBos{};
    auto k = std::static_pointer_cast<OkulEntity>(OkulEntity::adapter()->oku(o));
    EXPECT_FALSE(k->n.has_value());
}

}  // namespace
