// A start-up that keeps failing, in the real program: it tries again every ten
// seconds, and its error log hears of the fault once and of its end once, not
// of every try.

#include "XvfbTahta.h"

#include <QElapsedTimer>
#include <sys/inotify.h>

#include "io/veritabani/GenelKutuServis.h"
#include "support/BozukKutu.h"

namespace {

class BaslangicDenemeleriTest : public XvfbTahta {
protected:
    QString veri() const { return dir.filePath(QStringLiteral("calisma/veri")); }
    QStringList tumu;  // every entry, for a failure's message

    // The locked main screen itself, not the lock window of a failing start (the
    // primary colour all over): under the title bar the page, and one window.
    bool anaEkranda() {
        if (!anaEkranTamEkran()) return false;
        const QImage img = ekranAl(QStringLiteral("ana-govde"));
        const QStringList gorunen =
            calistir(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                .split('\n', Qt::SkipEmptyParts);
        return !img.isNull() && img.pixelColor(960, 540) != QColor(0x25, 0x68, 0x7C) && gorunen.size() == 1;
    }

    // The program stopped, its error log read through the store.
    QStringList loglar(const QString& konum) {
        auto a = KurulumAyar::testDegerleri();
        a["store/data_folder"] = veri();
        KurulumAyar::testIcinAyarla(a);
        GenelKutuServis::testIcinSifirla();
        test::bekle(GenelKutuServis::init());
        QStringList l;
        for (const auto& k : GenelKutuServis::lg().degerler()) {
            if (k->konum == konum) l << k->mesaj;
            tumu << k->konum + ": " + k->mesaj;
        }
        GenelKutuServis::testIcinSifirla();
        return l;
    }
};

// Each try opens the school box's lock file once, before it finds it held.
class KilitAcilislari {
public:
    KilitAcilislari(const QString& klasor, QString ad) : _ad(std::move(ad)) {
        _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (_fd >= 0) ::inotify_add_watch(_fd, QFile::encodeName(klasor).constData(), IN_OPEN);
        _saat.start();
    }
    ~KilitAcilislari() {
        if (_fd >= 0) ::close(_fd);
    }
    bool izliyor() const { return _fd >= 0; }
    // The times of the openings so far, in ms since the watch began.
    const std::vector<qint64>& zamanlar() {
        alignas(inotify_event) char b[8192];
        for (;;) {
            const ssize_t n = ::read(_fd, b, sizeof b);
            if (n <= 0) break;
            for (ssize_t i = 0; i < n;) {
                const auto* o = reinterpret_cast<const inotify_event*>(b + i);
                if (o->len > 0 && QFile::decodeName(o->name) == _ad) _zamanlar.push_back(_saat.elapsed());
                i += ssize_t(sizeof(inotify_event) + o->len);
            }
        }
        return _zamanlar;
    }

private:
    QString _ad;
    int _fd = -1;
    QElapsedTimer _saat;
    std::vector<qint64> _zamanlar;
};

TEST_F(BaslangicDenemeleriTest, AFailingStartUpTriesEveryTenSecondsAndLogsTheFaultOnceAndItsEndOnce) {
    eslesmisYap();
    ASSERT_TRUE(QDir().mkpath(veri()));
    bozuk::KilitTutucu kilit(veri() + "/virelo_e.lock");
    ASSERT_TRUE(kilit.tutuyor());
    KilitAcilislari acilislar(veri(), QStringLiteral("virelo_e.lock"));
    ASSERT_TRUE(acilislar.izliyor());

    programiBaslat();
    ASSERT_TRUE(test::bekleKi([&] { return program.state() != QProcess::Running || acilislar.zamanlar().size() >= 4; },
                              120000));
    ASSERT_EQ(program.state(), QProcess::Running);
    const std::vector<qint64> z = acilislar.zamanlar();
    for (size_t i = 1; i < z.size(); ++i) {
        // Ten seconds, and the try itself on a loaded machine.
        EXPECT_GE(z[i] - z[i - 1], 9500) << "try " << i;
        EXPECT_LE(z[i] - z[i - 1], 20000) << "try " << i;
    }

    kilit.birak();
    ASSERT_TRUE(test::bekleKi([&] { return program.state() != QProcess::Running || anaEkranda(); }, 60000))
        << durum().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    const int denemeler = int(acilislar.zamanlar().size()) - 1;  // the last one succeeded
    program.terminate();
    program.waitForFinished(5000);

    const QStringList log = loglar(QStringLiteral("KarsilamaEkrani->widgetYuklendi"));
    ASSERT_EQ(log.size(), 2) << tumu.join('\n').toStdString();
    EXPECT_TRUE(log[0].contains("box virelo_e is locked by another process")) << log[0].toStdString();
    EXPECT_EQ(log[1], QStringLiteral("start-up went on after %1 failed tries").arg(denemeler));
}

}  // namespace
