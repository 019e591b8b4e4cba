#include <gtest/gtest.h>

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>

#include "support/TestYardim.h"

namespace {

// Every sound the program plays exists and the media backend decodes it to its end.
TEST(SesDosyalariTest, EverySoundPlaysToItsEnd) {
    const QStringList sesler{"_standart/ses/uyari.mp3",        "_standart/ses/olumlu.mp3",
                             "_standart/ses/ekran_alinti.mp3", "_standart/ses/mesaj_gonder.mp3",
                             "_standart/ses/yuzen_dugme.mp3",  "ses/bildirim.mp3"};
    for (const QString& s : sesler) {
        ASSERT_TRUE(QFile::exists(":/assets/" + s)) << s.toStdString();
        QMediaPlayer oynatici;
        // GStreamer needs a sink to run the pipeline; without one it stops with a stream error.
        QAudioOutput cikis;
        oynatici.setAudioOutput(&cikis);
        QString hata;
        QObject::connect(&oynatici, &QMediaPlayer::errorOccurred,
                         [&](QMediaPlayer::Error, const QString& m) { hata = m.isEmpty() ? "error" : m; });
        oynatici.setSource(QUrl("qrc:/assets/" + s));
        oynatici.play();
        const bool bitti = test::bekleKi(
            [&] { return !hata.isEmpty() || oynatici.mediaStatus() == QMediaPlayer::EndOfMedia; }, 15000);
        EXPECT_TRUE(bitti) << s.toStdString() << " status " << int(oynatici.mediaStatus());
        EXPECT_TRUE(hata.isEmpty()) << s.toStdString() << ": " << hata.toStdString();
        EXPECT_GT(oynatici.duration(), 0) << s.toStdString();
    }
}

}  // namespace
