#pragma once
// The realtime database and the identity endpoints on the stand-in's own port,
// so that the board and the demo reach the school service and its database at
// one address, plus the board's database-token operation (3/4 on "islem").
//
// The token names the user "tahta-<school id>" and carries the claim
// "okulid" = the school id as text, unless a test sets another claim.

#include <QMap>
#include <QString>
#include <memory>

#include "RtdbSunucu.h"

namespace standin {

class StandinSunucu;

class StandinVeritabani {
public:
    // Hooks itself into the stand-in; keep it alive as long as the stand-in.
    explicit StandinVeritabani(StandinSunucu& sunucu);
    ~StandinVeritabani();

    RtdbSunucu& rtdb() { return *_rtdb; }
    // Database address for the clients: http://127.0.0.1:<port>?ns=<ns>
    QString veritabaniUrl(const QString& ns = QStringLiteral("demo-virelo")) const;
    QString kimlikUrl() const;
    QString guvenliTokenUrl() const;

    // The claim "okulid" put into the tokens for that school from now on
    // (an empty text leaves the claim out); tests of the claim check.
    void setOkulTalebi(qint64 okulId, const QString& okulid) { _talepler[okulId] = okulid; }
    // How many tokens the operation issued.
    int verilenTokenSayisi() const { return _verilen; }
    // False: the operation answers code 0, no token.
    void setTokenVerme(bool ver) { _tokenVer = ver; }

private:
    StandinSunucu& _sunucu;
    std::unique_ptr<RtdbSunucu> _rtdb;
    QMap<qint64, QString> _talepler;
    int _verilen = 0;
    bool _tokenVer = true;
};

}  // namespace standin
