// Hunspell behind the speller interface, in the dictionary's own character set.
#include "editing/spelling/Speller.h"

#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

namespace {

// Wraps one Hunspell instance and translates between Qt's UTF-16 strings and the dictionary's
// character set. The constructor loads the dictionary and settles the encoding once; after that
// Spell and Suggest convert each word on the way in, and Suggest converts each answer on the way
// out. MakeHunspellSpeller checks both files before it builds an object, so callers get either a
// loaded speller or null.
class HunspellSpeller : public ISpeller {
public:
    HunspellSpeller(const QString& affixPath, const QString& wordPath)
        : m_hunspell(QFile::encodeName(affixPath).constData(), QFile::encodeName(wordPath).constData())
    {
        const std::string encoding = m_hunspell.get_dict_encoding();
        // No stated encoding counts as UTF-8, and the name is compared without case, so "utf-8"
        // also skips the converters. With "ISO8859-1", for instance, both converters are set up.
        m_utf8 = encoding.empty() || QByteArray::fromStdString(encoding).compare("UTF-8", Qt::CaseInsensitive) == 0;
        if (!m_utf8) {
            m_encoder = QStringEncoder(encoding.c_str());
            m_decoder = QStringDecoder(encoding.c_str());
        }
    }

    bool Spell(const QString& word) override { return m_hunspell.spell(ToDictionary(word)); }
    QStringList Suggest(const QString& word) override
    {
        QStringList out;
        for (const std::string& suggestion : m_hunspell.suggest(ToDictionary(word)))
            out.append(FromDictionary(suggestion));
        return out;
    }

private:
    std::string ToDictionary(const QString& word)
    {
        // An encoding name that Qt does not know leaves the converter invalid, and the word then
        // goes through as UTF-8.
        if (m_utf8 || !m_encoder.isValid())
            return word.toStdString();
        const QByteArray bytes = m_encoder.encode(word);
        return bytes.toStdString();
    }
    QString FromDictionary(const std::string& word)
    {
        if (m_utf8 || !m_decoder.isValid())
            return QString::fromStdString(word);
        return m_decoder.decode(QByteArray::fromStdString(word));
    }

    Hunspell m_hunspell;
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

} // namespace

std::unique_ptr<ISpeller> MakeHunspellSpeller(const QString& affixPath, const QString& wordPath)
{
    // A missing file gives null without a log line; only a refused one is logged.
    if (!QFile::exists(affixPath) || !QFile::exists(wordPath))
        return nullptr;
    // The library reads both files whole, blocking on a FIFO.
    for (const QString& path : {affixPath, wordPath}) {
        if (const QString refused = DataFileRefusal(path); !refused.isEmpty()) {
            LogW(1, "Cannot read the dictionary %ls: %ls", qUtf16Printable(ShownFileName(path)), qUtf16Printable(refused));
            return nullptr;
        }
    }
    return std::make_unique<HunspellSpeller>(affixPath, wordPath);
}
