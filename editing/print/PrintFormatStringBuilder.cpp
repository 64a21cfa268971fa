// The header and footer patterns of printing.
#include "editing/print/PrintFormatStringBuilder.h"

#include "core/util/FileDateInfo.h"
#include "core/util/PathString.h"

// Expands a pattern into four pieces of text, with the names, dates and times gathered once at
// construction. Format sets the page and empties the parts before Build, because OnFormatChar
// reads the one and fills the other. Text gathers in m_result until L, C or R moves it into its
// segment, so a switch follows its text: name, L, page, R puts the name left and the page right.
// Repeating a switch replaces that segment.
CPrintFormatStringBuilder::CPrintFormatStringBuilder(const QString& documentPath, int pageCount)
    : m_fileName(PathGetFileName(documentPath)), m_folder(PathGetDirectory(documentPath)), m_pageCount(pageCount)
{
    const FileDateInfo file(documentPath);
    const CurrentDateInfo now;
    m_fileDate = file.date;
    m_fileTime = file.time;
    m_date = now.date;
    m_time = now.time;
}

HeaderFooterText CPrintFormatStringBuilder::Format(const QString& pattern, int page)
{
    m_page = page;
    m_parts = HeaderFooterText();
    m_parts.trailing = Build(pattern);
    return m_parts;
}

void CPrintFormatStringBuilder::OnFormatChar(QChar c)
{
    const auto endSegment = [this](QString& segment) {
        segment = m_result;
        m_result.clear();
    };
    switch (c.unicode()) {
    case 'f': m_result += m_fileName; break;
    case 'd': m_result += m_folder; break;
    case 'D': m_result += m_fileDate; break;
    case 'T': m_result += m_fileTime; break;
    case 'c': m_result += m_date; break;
    case 't': m_result += m_time; break;
    case 'p': m_result += QString::number(m_page); break;
    case 'P': m_result += QString::number(m_pageCount); break;
    case 'L': endSegment(m_parts.left); break;
    case 'C': endSegment(m_parts.centre); break;
    case 'R': endSegment(m_parts.right); break;
    default: break;
    }
}
