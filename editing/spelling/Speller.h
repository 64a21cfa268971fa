// The word judge behind the spell checker: Hunspell on a dictionary, or a double in tests.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class ISpeller {
public:
    virtual ~ISpeller() = default;
    virtual bool Spell(const QString& word) = 0;
    virtual QStringList Suggest(const QString& word) = 0;
};

// Hunspell on the affix and word files; null when either is missing.
std::unique_ptr<ISpeller> MakeHunspellSpeller(const QString& affixPath, const QString& wordPath);
