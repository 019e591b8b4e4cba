import QtQuick

// The floating tutorial button's layer.
YuzenDugme { tur: 2 }
