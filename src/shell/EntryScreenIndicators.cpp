// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EntryScreenIndicators.h"

// Works out what a clock tick makes of the indicators from the flags passed in and the look they
// have now. Nothing is stored here: blinking and alternating come from reading the current colour,
// caption or visibility and returning the opposite, so the caller has to apply a result before it
// asks for the next.
std::optional<EntryScreenIndicators::BigRigLook> EntryScreenIndicators::bigRig(int flash, bool currentlyRed, bool hasFocus)
{
    BigRigLook look;
    switch (flash) {
    case 0:
        look.visible = false;
        look.clearValue = true;
        return look;
    case 1:
        look.visible = true;
        look.changeCaption = true;
        look.caption = QStringLiteral("Big Rig:");
        look.toolTip = QStringLiteral("To set to Inactive, go to 'View/Edit - County Hunters - Misc'");
        look.tabStop = true;
        look.widthTwips = 1000;
        // Red on one tick sets currentlyRed for the next, which brings the resting colour back.
        if (!currentlyRed)
            look.colour = BigRigColour::Red;
        else
            look.colour = hasFocus ? BigRigColour::Focus : BigRigColour::Input;
        return look;
    case 2:
        look.visible = true;
        look.changeCaption = true;
        look.caption = QStringLiteral("BR - Inactive:");
        look.toolTip = QStringLiteral("To set to Active, go to 'View/Edit - County Hunters - Misc'");
        look.tabStop = false;
        look.widthTwips = 1400;
        look.colour = BigRigColour::Locked;
        return look;
    default:
        return std::nullopt;
    }
}

EntryScreenIndicators::Label EntryScreenIndicators::starLabel(bool polaris, bool gemini, const Label& current)
{
    const QString polarisText = QLatin1String(PolarisCaption);
    const QString geminiText = QLatin1String(GeminiCaption);
    // Both stars share one label, so it stays visible and its caption swaps; a caption without
    // "Polaris" in it, even an empty one, gives the Polaris text first.
    if (polaris && gemini)
        return {current.caption.contains(QLatin1String("Polaris")) ? geminiText : polarisText, true};
    if (polaris)
        return {polarisText, !current.visible};
    if (gemini)
        return {geminiText, !current.visible};
    return {current.caption, false};
}

EntryScreenIndicators::Label EntryScreenIndicators::qrpLabel(bool qrp, const Label& current)
{
    if (qrp)
        return {QStringLiteral("Yes"), !current.visible};
    return {QStringLiteral("No"), true};
}
