#pragma once
// Screens that the board's screens open on top but that live elsewhere (the
// web view, the message detail, the side menu). Unset, the tap does nothing.

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class MesajEntity;

struct EkranAcici {
    static inline std::function<void(QString adres, QString baslik)> webView;
    static inline std::function<void(std::shared_ptr<MesajEntity> mesaj, QString gonderen)> mesajDetay;
    // What the main screen's drawer shows.
    static inline QUrl solMenuKaynak;
};
