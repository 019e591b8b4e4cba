import QtQuick

// The floating message button's layer.
YuzenDugme { tur: 1 }
