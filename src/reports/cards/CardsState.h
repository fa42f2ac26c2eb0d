// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/cards/CardReports.h"
#include "reports/cards/clsMRC.h"

#include <QString>

class Session;

// What the card screen and card printing share for the signed-in session: the current card
// record, the QSO lines of a card, the dates typed for a new card, and the flags that the card
// creation sets. One per Session, made on first use. (The selected card book is the award books'.)
class CardsState
{
public:
    explicit CardsState(Session& session);

    static CardsState& of(Session& session);

    // The current card.
    clsMRC& currentCard() { return m_card; }
    // The card designs as the last card run left them.
    CardReports& reports() { return m_reports; }

    // QSO lines on a card: 10 on a 3x5 card, 15 on a 4x6 card, 1 on a QSL card.
    int CardLinesPerCard() const { return m_linesPerCard; }
    void setCardLinesPerCard(int lines) { m_linesPerCard = lines; }
    // The sent and returned dates typed for a new card (ISO, empty for none).
    QString CardSentDateText() const { return m_sentDateText; }
    void setCardSentDateText(const QString& text) { m_sentDateText = text; }
    QString CardReturnedDateText() const { return m_returnedDateText; }
    void setCardReturnedDateText(const QString& text) { m_returnedDateText = text; }
    // Set when a card has been created from a preview, and when the preview has closed.
    bool CardCreated() const { return m_created; }
    void setCardCreated(bool on) { m_created = on; }
    bool CardPreviewClosed() const { return m_previewClosed; }
    void setCardPreviewClosed(bool on) { m_previewClosed = on; }

private:
    clsMRC m_card;
    CardReports m_reports;
    int m_linesPerCard = 15;
    QString m_sentDateText;
    QString m_returnedDateText;
    bool m_created = false;
    bool m_previewClosed = false;
};
