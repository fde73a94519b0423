#include "server/option_commands.h"

#include <string>

#include "base/version.h"
#include "server/protocol_text.h"

namespace {

// The description states the defaults a client should offer; they are not
// the server's own initial values (representation 1, no reuse).
constexpr const char* optionsDescription =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<server>"
    "<option name='order' type='choice' default='0' display='m_option_searchOrder'>"
    "<choice name='0' display='m_option_breadthFirst'/>"
    "<choice name='1' display='m_option_depthFirst'/>"
    "<choice name='2' display='m_option_randomDepthFirst'/>"
    "</option>"
    "<option name='reduction' type='choice' default='1' display='m_option_reduction'>"
    "<choice name='0' display='m_option_none'/>"
    "<choice name='1' display='m_option_conservative'/>"
    "<choice name='2' display='m_option_aggressive'/>"
    "</option>"
    "<option name='representation' type='choice' default='0' display='m_option_representation'>"
    "<choice name='0' display='m_option_DBM'/>"
    "<choice name='1' display='m_option_compact'/>"
    "<choice name='2' display='m_option_underApproximation'/>"
    "<choice name='3' display='m_option_overApproximation'/>"
    "</option>"
    "<option name='trace' type='choice' default='0' display='m_option_trace'>"
    "<choice name='0' display='m_option_none'/>"
    "<choice name='1' display='m_option_some'/>"
    "<choice name='2' display='m_option_shortest'/>"
    "<choice name='3' display='m_option_fastest'/>"
    "</option>"
    "<option name='extrapolation' type='choice' default='0' display='m_option_extrapolation'>"
    "<choice name='0' display='m_option_automatic'/>"
    "<choice name='1' display='m_option_none'/>"
    "<choice name='2' display='m_option_difference'/>"
    "<choice name='3' display='m_option_local'/>"
    "<choice name='4' display='m_option_lowerUpper'/>"
    "</option>"
    "<option name='hashsize' type='choice' default='27' display='m_option_hashSize'>"
    "<choice name='25' display='4MB'/>"
    "<choice name='27' display='16MB'/>"
    "<choice name='29' display='64MB'/>"
    "<choice name='31' display='256MB'/>"
    "<choice name='32' display='512MB'/>"
    "</option>"
    "<option name='reuse' type='boolean' default='1' display='m_option_reuse'/>"
    "</server>";

}  // namespace

void getOptionsInfo(Session& session) {
    session.out << "ok\n";
    writeEscaped(session.out, optionsDescription);
}

void version(Session& session) {
    session.out << "ok\n";
    writeEscaped(session.out, "(" + std::string(base::edition) + ") " + base::productName +
                                  " version " + base::versionText + ", " + base::releaseDate +
                                  " -- server.");
}
