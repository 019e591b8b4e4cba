// The board state: its wire form, every way of opening and locking with the
// screen it shows and whether it is written, and the machine commands.

#include <gtest/gtest.h>

#include "SahteTahta.h"
#include "core/sabitler/Sabitler.h"
#include "helper/TahtaDurumDto.h"
#include "support/TestYardim.h"

namespace {

constexpr qint64 T = 1'700'000'000;

class TahtaDurumTest : public ::testing::Test {
protected:
    void SetUp() override {
        tahtayiSifirla();
        saatiAyarlaSaniye(T);
        dinleyici = std::make_shared<SahteDinleyici>();
        TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
        pencere = std::make_shared<SahtePencereYonetici>();
        WindowHelper::setYonetici(pencere);
    }
    void TearDown() override { tahtayiSifirla(); }
    std::shared_ptr<SahteDinleyici> dinleyici;
    std::shared_ptr<SahtePencereYonetici> pencere;
};

TEST(TahtaDurumDtoTest, WireFormHasExactlyTheFiveKeysInOrder) {
    TahtaDurumDto d{7, 1234, 1, 4, 3};
    EXPECT_EQ(d.toJson().dump(), R"({"a":7,"b":1234,"c":1,"d":4,"e":3})");
    EXPECT_EQ(TahtaDurumDto::fromJson(d.toJson()), d);
}

TEST(TahtaDurumDtoTest, ReadingTable) {
    struct Satir {
        const char* json;
        std::optional<TahtaDurumDto> beklenen;
    };
    const Satir satirlar[] = {
        {R"({})", TahtaDurumDto{}},
        {R"({"b":99})", TahtaDurumDto{0, 99, 0, 0, 0}},
        {R"({"a":-2,"b":5,"c":1,"d":0,"e":5,"z":"other keys are ignored"})", TahtaDurumDto{-2, 5, 1, 0, 5}},
        {R"({"b":"99"})", std::nullopt},
        {R"({"b":99.5})", std::nullopt},
        {R"({"e":null})", std::nullopt},
        {R"({"a":true})", std::nullopt},
        {R"([1,2,3])", std::nullopt},
        {R"("a")", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const Satir& s : satirlar)
        EXPECT_EQ(TahtaDurumDto::fromJson(nlohmann::ordered_json::parse(s.json)), s.beklenen) << s.json;
}

TEST(TahtaDurumDtoTest, OpenExactlyWhileNowIsBeforeB) {
    TahtaDurumDto d;
    d.b = T;
    EXPECT_TRUE(d.isKilitAcikAt(T - 1));
    EXPECT_FALSE(d.isKilitAcikAt(T));
    EXPECT_FALSE(d.isKilitAcikAt(T + 1));
    saatiAyarlaSaniye(T - 1);
    EXPECT_TRUE(d.isKilitAcik());
    Saat::testIcinAyarla(nullptr);
}

// Every local way and every remote case: start state, the change, the state
// after it, the screen shown ("" none) and whether the state was written: a
// local change writes the whole record; a remote record taken as the board's
// has only its presence said again.
TEST_F(TahtaDurumTest, TransitionTable) {
    using E = TahtaDurumDto;
    struct Satir {
        const char* ad;
        E once;
        std::function<void()> islem;
        E sonra;
        QString ekran;
        // What was written: nothing, the whole record (a local change), or
        // the presence alone (a remote record taken).
        enum Yazi { yok, butun, varlik } yazi;
    };
    const QString ana = sabitler::anaEkran, acik = sabitler::kilitAcikEkran;
    auto uzak = [](E d) { return [d] { TahtaYonetimHelper::uzakDurumGeldi(d.toJson()); }; };
    const Satir satirlar[] = {
        {"usb key on a locked board", E{}, [] { EXPECT_TRUE(TahtaYonetimHelper::usbIleAc(7)); },
         E{7, T + 2400, 0, 1, 2}, acik, Satir::butun},
        {"usb key on an open board", E{9, T + 100, 1, 4, 3}, [] { EXPECT_FALSE(TahtaYonetimHelper::usbIleAc(7)); },
         E{9, T + 100, 1, 4, 3}, "", Satir::yok},
        {"code", E{3, T - 10, 1, 0, 4}, [] { TahtaYonetimHelper::kodIleAc(9, 4, 600); }, E{9, T + 600, 1, 4, 3}, acik,
         Satir::butun},
        {"lock button keeps a and d", E{9, T + 600, 1, 4, 3}, [] { TahtaYonetimHelper::kilitle(); },
         E{9, T, 1, 4, 4}, ana, Satir::butun},
        {"schedule", E{5, T - 100, 1, 1, 4}, [] { TahtaYonetimHelper::takvimIleAc(14400); },
         E{-2, T + 14400, 1, 0, 5}, acik, Satir::butun},
        {"usb pulled, open by usb", E{7, T + 100, 1, 1, 2}, [] { EXPECT_TRUE(TahtaYonetimHelper::usbCikarildi()); },
         E{7, T, 1, 0, 2}, ana, Satir::butun},
        {"usb pulled, open by code", E{9, T + 100, 1, 4, 3},
         [] { EXPECT_FALSE(TahtaYonetimHelper::usbCikarildi()); }, E{9, T + 100, 1, 4, 3}, "", Satir::yok},
        {"usb pulled, open by schedule", E{-2, T + 100, 1, 0, 5},
         [] { EXPECT_FALSE(TahtaYonetimHelper::usbCikarildi()); }, E{-2, T + 100, 1, 0, 5}, "", Satir::yok},
        {"usb pulled, locked after usb", E{7, T - 1, 1, 1, 2},
         [] { EXPECT_FALSE(TahtaYonetimHelper::usbCikarildi()); }, E{7, T - 1, 1, 1, 2}, "", Satir::yok},
        {"time out", E{7, T, 1, 1, 2}, [] { TahtaYonetimHelper::sureDoldu(); }, E{7, T, 1, 1, 2}, ana, Satir::yok},
        {"first remote state, past b", E{}, uzak(E{4, T - 50, 0, 0, 1}), E{4, T - 50, 1, 0, 1}, "", Satir::varlik},
        {"first remote state, future b", E{}, uzak(E{4, T + 300, 0, 0, 1}), E{4, T + 300, 1, 0, 1}, acik, Satir::varlik},
        {"remote later b on an open board", E{7, T + 100, 1, 1, 2}, uzak(E{7, T + 500, 0, 1, 2}),
         E{7, T + 500, 1, 1, 2}, "", Satir::varlik},
        {"a record the database holds with c set already is not written again", E{7, T + 100, 1, 1, 2},
         uzak(E{7, T + 500, 1, 1, 2}), E{7, T + 500, 1, 1, 2}, "", Satir::yok},
        {"remote lock on a board open by usb", E{7, T + 100, 1, 1, 2}, uzak(E{0, T - 5, 0, 0, 1}), E{0, T - 5, 1, 0, 1},
         ana, Satir::varlik},
        {"remote lock on a locked board", E{0, T - 100, 1, 0, 4}, uzak(E{0, T - 5, 0, 0, 1}), E{0, T - 5, 1, 0, 1}, "",
         Satir::varlik},
        {"remote b equal to now is locked", E{7, T + 100, 1, 1, 2}, uzak(E{7, T, 0, 1, 2}), E{7, T, 1, 1, 2}, ana,
         Satir::varlik},
        {"a remote record that lacks keys reads them as 0", E{},
         [] { TahtaYonetimHelper::uzakDurumGeldi(nlohmann::ordered_json{{"b", T + 300}}); }, E{0, T + 300, 1, 0, 0},
         acik, Satir::varlik},
        {"echo of the written state", E{4, T - 50, 1, 0, 1}, uzak(E{4, T - 50, 0, 0, 1}), E{4, T - 50, 1, 0, 1}, "",
         Satir::yok},
        {"unreadable remote state", E{7, T + 100, 1, 1, 2},
         [] {
             EXPECT_FALSE(TahtaYonetimHelper::uzakDurumGeldi(nlohmann::ordered_json::parse(R"({"b":"soon"})")));
             EXPECT_FALSE(TahtaYonetimHelper::uzakDurumGeldi(nlohmann::ordered_json::array()));
         },
         E{7, T + 100, 1, 1, 2}, "", Satir::yok},
    };
    for (const Satir& s : satirlar) {
        SCOPED_TRACE(s.ad);
        Navigasyon::inst().testIcinSifirla();
        dinleyici->yazilanlar.clear();
        dinleyici->varlikYazisi = 0;
        TahtaYonetimHelper::tahtaDurumDto() = s.once;
        s.islem();
        EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), s.sonra);
        EXPECT_EQ(Navigasyon::inst().ustTur(), s.ekran);
        EXPECT_LE(Navigasyon::inst().derinlik(), 1);
        EXPECT_EQ(dinleyici->varlikYazisi, s.yazi == Satir::varlik ? 1 : 0);
        if (s.yazi == Satir::butun) {
            ASSERT_EQ(dinleyici->yazilanlar.size(), 1u);
            EXPECT_EQ(dinleyici->yazilanlar[0], s.sonra);
        } else {
            EXPECT_TRUE(dinleyici->yazilanlar.empty()) << "a whole record written";
        }
    }
}

// The database delivers every write, the board's own too, in the order it took
// them. A remote unlock that crosses the board's write-back of its first state
// (taken before the unlock, delivered after it) must settle, not swing the board
// between the two for ever, and the last record both hold is the unlock.
TEST_F(TahtaDurumTest, ARemoteStateThatCrossesTheBoardsOwnWriteBackSettlesOnTheLaterOne) {
    using E = TahtaDurumDto;
    const E ilk{4, T - 50, 0, 0, 4}, uzak{41, T + 600, 0, 0, 1};
    std::vector<E> sunucu{ilk, uzak};
    size_t verilen = 0;
    while (verilen < sunucu.size() && verilen < 60) {
        dinleyici->yazilanlar.clear();
        TahtaYonetimHelper::uzakDurumGeldi(sunucu[verilen++].toJson());
        for (const E& y : dinleyici->yazilanlar) sunucu.push_back(y);
    }
    ASSERT_EQ(verilen, sunucu.size()) << "still swinging after " << verilen << " deliveries";
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), (E{41, T + 600, 1, 0, 1}));
    EXPECT_TRUE(sunucu.back().isKilitAcikAt(T)) << "the database's last record is the unlock";
    EXPECT_EQ(Navigasyon::inst().ustTur(), QString(sabitler::kilitAcikEkran));
}

// The database holds one record; each write to it, the school's or the board's,
// is delivered to the board in the order the database took it. The school
// writes a decision and its next one a moment later; what the board writes
// back for the first reaches the database after the second. The second stands:
// nothing the board writes undoes it, and once the board has read it, it is
// never in the first's state again.
TEST_F(TahtaDurumTest, TheSchoolsNextDecisionIsNotUndoneByTheBoardsWriteBack) {
    using E = TahtaDurumDto;
    using Json = nlohmann::ordered_json;
    struct Durum {
        const char* ad;
        E canli;
        Json ilk, sonraki;
        bool acikBiter;
    };
    const Durum durumlar[] = {
        {"the school locks right after it unlocked", E{4, T - 50, 1, 0, 4}, E{41, T + 600, 0, 0, 1}.toJson(),
         E{41, T - 10, 0, 0, 1}.toJson(), false},
        // The board's presence made the record, before the school wrote one.
        {"the school's first unlock crosses the write-back of a record the presence made", E{}, Json{{"c", 1}},
         E{41, T + 600, 0, 0, 1}.toJson(), true},
        {"a record that lacks keys, then the school's lock", E{}, Json{{"b", T + 300}, {"c", 0}},
         E{41, T - 10, 0, 0, 1}.toJson(), false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Navigasyon::inst().testIcinSifirla();
        TahtaYonetimHelper::tahtaDurumDto() = d.canli;
        Json kayit = d.ilk;
        auto board = [&] {
            dinleyici->yazilanlar.clear();
            dinleyici->varlikYazisi = 0;
            TahtaYonetimHelper::uzakDurumGeldi(kayit);
            // What the board sent, each as the database applies it.
            std::vector<std::function<void()>> yazilar;
            for (const E& y : dinleyici->yazilanlar)
                yazilar.push_back([&kayit, j = y.toJson()] {
                    for (auto i = j.begin(); i != j.end(); ++i)
                        if (i.key() != "c") kayit[i.key()] = *i;
                });
            for (int i = 0; i < dinleyici->varlikYazisi; ++i) yazilar.push_back([&kayit] { kayit["c"] = 1; });
            return yazilar;
        };
        auto bekleyen = board();
        kayit = d.sonraki;
        for (auto& y : board()) y();
        // The first one's write-back lands only now, after the school's next.
        for (int tur = 0; tur < 10 && !bekleyen.empty(); ++tur) {
            for (auto& y : bekleyen) y();
            bekleyen = board();
            EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto().isKilitAcikAt(T), d.acikBiter) << "turn " << tur;
        }
        for (const char* k : {"a", "b", "d", "e"})
            EXPECT_EQ(kayit.value(k, Json()), d.sonraki[k]) << "the database lost the school's " << k << ": " << kayit.dump();
        EXPECT_EQ(Navigasyon::inst().ustTur(), QString(d.acikBiter ? sabitler::kilitAcikEkran : sabitler::anaEkran));
    }
}

TEST_F(TahtaDurumTest, StartsLockedAndNothingIsWrittenWithoutTheListener) {
    EXPECT_EQ(TahtaYonetimHelper::tahtaDurumDto(), TahtaDurumDto{});
    EXPECT_FALSE(TahtaYonetimHelper::tahtaDurumDto().isKilitAcik());
    TahtaYonetimHelper::setTahtaDinleyici(nullptr);
    TahtaYonetimHelper::kodIleAc(9, 1, 60);
    EXPECT_EQ(Navigasyon::inst().ustTur(), sabitler::kilitAcikEkran);
    EXPECT_TRUE(dinleyici->yazilanlar.empty());
    test::bekle(TahtaYonetimHelper::init());  // nothing to start
    EXPECT_EQ(dinleyici->initSayisi, 0);
    TahtaYonetimHelper::setTahtaDinleyici(dinleyici);
    test::bekle(TahtaYonetimHelper::init());
    EXPECT_EQ(dinleyici->initSayisi, 1);
}

TEST_F(TahtaDurumTest, ScreenByStateAndReplaceAll) {
    TahtaYonetimHelper::tahtaDurumDto().b = T + 1;
    TahtaYonetimHelper::kilideGoreUygunEkraniAc();
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::kilitAcikEkran});
    TahtaYonetimHelper::tahtaDurumDto().b = T;
    TahtaYonetimHelper::kilideGoreUygunEkraniAc();
    EXPECT_EQ(Navigasyon::inst().turler(), QStringList{sabitler::anaEkran});
}

TEST_F(TahtaDurumTest, ShutdownAndRestartGoThroughTheShellRunner) {
    auto kabuk = std::make_shared<SahteKabuk>();
    TahtaYonetimHelper::setKabuk(kabuk);
    test::bekle(TahtaYonetimHelper::cihazKapat());
    test::bekle(TahtaYonetimHelper::cihazYenidenBaslat());
    EXPECT_EQ(kabuk->komutlar, (QStringList{"shutdown -h now", "shutdown -r now"}));
    kabuk->hataVer = true;
    EXPECT_THROW(test::bekle(TahtaYonetimHelper::cihazKapat()), std::runtime_error);
    EXPECT_THROW(test::bekle(TahtaYonetimHelper::cihazYenidenBaslat()), std::runtime_error);
}

TEST_F(TahtaDurumTest, FrontKeepingTick) {
    // No session: nothing.
    TahtaYonetimHelper::oneAlmaKontrolu();
    EXPECT_TRUE(pencere->kayit.isEmpty());

    OturumHelper::okulEntity().id = 3;
    OturumHelper::tahtaEntity().id = 11;
    // Open: the strip is left alone.
    TahtaYonetimHelper::tahtaDurumDto().b = T + 60;
    TahtaYonetimHelper::oneAlmaKontrolu();
    EXPECT_TRUE(pencere->kayit.isEmpty());

    // Locked in a managed mode (the USB screens when the opening ran out): the
    // lock's mode again, whole, out of the window manager's hands.
    TahtaYonetimHelper::tahtaDurumDto().b = T;
    pencere->boyut = {1536, 864};
    TahtaYonetimHelper::oneAlmaKontrolu();
    ASSERT_TRUE(test::bekleKi([&] { return pencere->kayit.contains("nobet"); }, 5000)) << pencere->kayit.join(' ').toStdString();
    EXPECT_EQ(pencere->kayit.first(), "yoneticiDisi=1");
    EXPECT_EQ(pencere->boyut, QSize(1920, 1080));
    // Already the lock: the events keep it; the tick only looks.
    pencere->kayit.clear();
    TahtaYonetimHelper::oneAlmaKontrolu();
    test::olaylariIsle(100);
    EXPECT_TRUE(pencere->kayit.isEmpty()) << pencere->kayit.join(' ').toStdString();

    // A mode that failed half-way is logged, and the next tick applies it again.
    WindowHelper::setYonetici(pencere = std::make_shared<SahtePencereYonetici>());
    test::bekle(WindowHelper::usbEkraniBoyutlandir());
    pencere->kayit.clear();
    pencere->hataVer = true;
    TahtaYonetimHelper::oneAlmaKontrolu();
    test::olaylariIsle(100);
    EXPECT_FALSE(pencere->nobette);
    pencere->hataVer = false;
    TahtaYonetimHelper::oneAlmaKontrolu();
    EXPECT_TRUE(test::bekleKi([&] { return pencere->nobette && pencere->boyut == QSize(1920, 1080); }, 5000))
        << pencere->kayit.join(' ').toStdString();
}

}  // namespace
