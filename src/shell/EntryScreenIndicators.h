// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// What the main window's one-second clock does to the indicators of the active entry screen:
// the big-rig check box, the Polaris/Gemini star labels and the QRP label.
class EntryScreenIndicators
{
public:
    enum class BigRigColour { Red, Input, Focus, Locked };

    struct BigRigLook
    {
        bool visible = false;
        bool clearValue = false;
        QString caption;
        QString toolTip;
        bool tabStop = false;
        int widthTwips = 0;
        BigRigColour colour = BigRigColour::Input;
        bool changeCaption = false;
    };

    // The check box for the screen's flash value (0 none, 1 active big rig, 2 inactive big rig).
    // nullopt leaves the box as it is (-1 or any other value). An active big rig alternates red
    // with the input colour (the focus colour while the box has the focus).
    static std::optional<BigRigLook> bigRig(int flash, bool currentlyRed, bool hasFocus);

    struct Label
    {
        QString caption;
        bool visible = false;
    };

    // One star label on a tick: with both stars open the captions alternate; with one it
    // blinks; with none it is hidden.
    static Label starLabel(bool polaris, bool gemini, const Label& current);

    // The QRP label: "Yes" while QRP is on (blinking), else "No" (shown).
    static Label qrpLabel(bool qrp, const Label& current);

    static constexpr const char* PolarisCaption = "Polaris (1) Star";
    static constexpr const char* GeminiCaption = "Gemini (2) Stars";
};
