/*
 * Reads an operating system and a browser out of a User-Agent string by trying patterns in a fixed
 * order, where the first hit wins. The two searches run independently over the whole text, so one
 * half of the result can be filled while the other stays empty. An agent that matches nothing
 * gives empty strings, not an error.
 */
#include "user/user_agent.h"

#include <algorithm>
#include <array>
#include <regex>

namespace lumivale::server {

namespace {

using Match = std::match_results<std::string_view::const_iterator>;

std::string dotted(std::string version) {
    std::ranges::replace(version, '_', '.');
    return version;
}

// The match keeps iterators into `text`, so the viewed characters must outlive it; callers copy
// the groups out with str().
bool find(std::string_view text, const std::regex& pattern, Match& match) {
    return std::regex_search(text.begin(), text.end(), match, pattern);
}

std::string windowsName(const std::string& nt) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> names{{
        {"10.0", "10"},
        {"6.3", "8.1"},
        {"6.2", "8"},
        {"6.1", "7"},
        {"6.0", "Vista"},
    }};
    for (const auto& [version, name] : names)
        if (nt == version)
            return "Windows " + std::string(name);
    // A version outside the table, such as 5.1, keeps the family name and loses the number.
    return "Windows";
}

std::string operatingSystem(std::string_view agent) {
    static const std::regex windows(R"(Windows NT (\d+\.\d+))");
    static const std::regex ios(R"((?:iPhone|CPU) OS (\d+(?:_\d+)*))");
    static const std::regex mac(R"(Mac OS X (\d+(?:[._]\d+)*))");
    static const std::regex android(R"(Android (\d+(?:\.\d+)*))");
    Match match;
    if (find(agent, windows, match))
        return windowsName(match[1].str());
    if (find(agent, ios, match))
        return "iOS " + dotted(match[1].str());
    if (find(agent, mac, match))
        return "macOS " + dotted(match[1].str());
    // Android agents usually name Linux too, so both Android tests must come before the Linux one.
    if (find(agent, android, match))
        return "Android " + match[1].str();
    if (agent.find("Android") != std::string_view::npos)
        return "Android";
    if (agent.find("CrOS") != std::string_view::npos)
        return "ChromeOS";
    if (agent.find("Linux") != std::string_view::npos)
        return "Linux";
    return {};
}

} // namespace

UserAgentInfo parseUserAgent(std::string_view agent) {
    // Order matters: Edge and Opera also call themselves Chrome, Chrome also calls itself Safari.
    static const std::array<std::pair<std::string_view, std::regex>, 7> browsers{{
        {"Edge", std::regex(R"(Edg(?:e|A|iOS)?/([\d.]+))")},
        {"Opera", std::regex(R"(OPR/([\d.]+))")},
        {"QtWebEngine", std::regex(R"(QtWebEngine/([\d.]+))")},
        {"Firefox", std::regex(R"(Firefox/([\d.]+))")},
        {"Chrome", std::regex(R"((?:Chrome|CriOS)/([\d.]+))")},
        {"Safari", std::regex(R"(Version/([\d.]+).*Safari/)")},
        {"curl", std::regex(R"(^curl/([\d.]+))")},
    }};
    UserAgentInfo info{operatingSystem(agent), {}, {}};
    Match match;
    for (const auto& [name, pattern] : browsers) {
        if (find(agent, pattern, match)) {
            info.browser = name;
            info.browserVersion = match[1].str();
            break;
        }
    }
    return info;
}

} // namespace lumivale::server
