// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsCheckValue.h"
#include "core/CommonValues.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "platform/Prompt.h"

#include <optional>

namespace {

QString withoutDots(QString text)
{
    return text.remove(QLatin1Char('.'));
}

} // namespace

clsCheckValue::clsCheckValue(Session& session)
    : m_session(session)
{
}

bool clsCheckValue::Frequency(QString& strFrequency, bool blnMessage)
{
    const std::optional<double> megahertz = NormaliseFrequency(strFrequency);
    if (!megahertz)
        return false;
    if (!BandOfMegahertz(*megahertz).isEmpty())
        return true;

    // Only a refusal that is shown is remembered: a quiet check (a spot, an import, the band
    // following the field) must not silence the message the user gets on leaving the field.
    if (blnMessage) {
        QString& last = m_session.commonValues().lastInvalidFrequency;
        if (withoutDots(strFrequency) != withoutDots(last))
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Frequency: ") + strFrequency);
        last = strFrequency;
    }
    return false;
}

bool clsCheckValue::Operation(const QString& strOperation)
{
    for (const char* letter : {"P", "M", "F", "U"}) {
        if (strOperation.compare(QLatin1String(letter), Qt::CaseInsensitive) == 0)
            return true;
    }
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Operation : ") + strOperation);
    return false;
}
