// Expands a print header or footer pattern: file name and folder, file and current dates and times,
// page number and count, and the switches that end the left, centre and right segments.
#pragma once

#include "core/util/CustomFormatStringBuilder.h"

struct HeaderFooterText {
    QString left;
    QString centre;
    QString right;
    QString trailing; // the text after the last segment switch, centred
};

class CPrintFormatStringBuilder : public CustomFormatStringBuilder {
public:
    // An untitled document or a file that cannot be read has empty file dates.
    CPrintFormatStringBuilder(const QString& documentPath, int pageCount);

    HeaderFooterText Format(const QString& pattern, int page);

protected:
    void OnFormatChar(QChar c) override;

private:
    QString m_fileName;
    QString m_folder;
    QString m_fileDate;
    QString m_fileTime;
    QString m_date;
    QString m_time;
    int m_pageCount;
    int m_page = 1;
    HeaderFooterText m_parts;
};
