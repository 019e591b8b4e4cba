/*
 * Shows warning, error and success notices as one signal on the shared channel object, carrying
 * color, title, icon, message and duration. It then plays the matching sound as a detached task,
 * with the sound flag read from the settings. Warnings and errors use the same sound.
 */
#include "widget/bildirim/Bildirim.h"

#include <QDebug>

#include "ayar/GenelAyar.h"
#include "ayar/dil/DilGenel.h"
#include "core/Gorev.h"
#include "io/SesHelper.h"

BildirimKanal& BildirimKanal::inst() {
    static BildirimKanal* k = new BildirimKanal;
    return *k;
}

void Bildirim::uyari(const QString& mesaj) {
    goster(QColor::fromRgba(uyariRengi), DilGenel::inst().uyari, QStringLiteral("warning_amber"), mesaj,
           SesHelper::uyariSesi);
}

void Bildirim::hata(const QString& mesaj) {
    goster(QColor::fromRgba(hataRengi), DilGenel::inst().hata, QStringLiteral("error_outline"), mesaj,
           SesHelper::uyariSesi);
}

void Bildirim::olumlu(const QString& mesaj) {
    goster(QColor::fromRgba(olumluRengi), DilGenel::inst().basarili, QStringLiteral("check_circle_outline"), mesaj,
           SesHelper::olumluSesi);
}

void Bildirim::goster(const QColor& renk, const QString& baslik, const QString& ikon, const QString& mesaj,
                      const QString& sesYolu) {
    // Emitted before the settings are read, so the bar appears even when the sound step gives up.
    emit BildirimKanal::inst().bildirimGosterildi(renk, baslik, ikon, mesaj, sureMs);
    bool sesAcik = false;
    try {
        sesAcik = GenelAyar::inst().isSesAcik();
    } catch (const std::exception& e) {
        // Before the settings exist there is no sound; the bar still shows.
        qDebug().noquote() << "Bildirim:" << e.what();
        // Returning here skips the sound completely.
        return;
    }
    // The sound flag is passed along, and cal decides with it whether anything is heard.
    gorev::baslat(SesHelper::cal(sesYolu, sesAcik), QStringLiteral("Bildirim->goster"));
}
