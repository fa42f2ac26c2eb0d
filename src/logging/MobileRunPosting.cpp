#include "logging/MobileRunPosting.h"
#include "logging/MobileRunGrid.h"

MobileRunPosting::MobileRunPosting(Session& session)
    : m_session(session)
{
}

MobileRunPosting::Result MobileRunPosting::PostToLog(MobileRunGrid& grid, const Station& station)
{
    Q_UNUSED(grid);
    Q_UNUSED(station);
    return {};
}
