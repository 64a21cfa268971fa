// One line-marker entry ("LineMarkers" of config.xml); entry i belongs to style i of the "LineMarker" styles.
#pragma once

#include "core/xml/XmlHelpers.h"

#include <QString>
#include <vector>

struct LineMarkerItem {
    QString interestedWord;
    int marker = -1;            // Scintilla marker number, set at start-up; -1 until then
    bool matchCase = false;
    bool matchWord = false;
    bool regex = false;
};

// A "LineMarker" element's attributes.
std::vector<Xml::Field> MarkerFields(LineMarkerItem& m);
