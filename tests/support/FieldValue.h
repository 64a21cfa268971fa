// What a settings field's member holds, as one value that compares and prints in test messages.
#pragma once

#include "core/xml/XmlHelpers.h"

#include <QString>
#include <QStringList>
#include <string>
#include <type_traits>
#include <variant>

namespace TestSupport {

using FieldValue = std::variant<bool, int, QString, int64_t, std::string, QStringList>;

inline FieldValue ValueOf(const Xml::Field& field)
{
    return std::visit(
        [](auto member) -> FieldValue {
            if constexpr (std::is_same_v<decltype(member), Xml::FileName>)
                return *member.name;
            else
                return *member;
        },
        field.member);
}

} // namespace TestSupport
