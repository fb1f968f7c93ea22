#include "robots/RobotsMatcher.h"

#include "robots/ProductToken.h"
#include "robots/UrlPathNormal.h"

#include <algorithm>
#include <string_view>

namespace {
// Octets compared as std::string_view compares them: as unsigned bytes.
std::string_view View(QByteArrayView bytes) { return {bytes.data(), size_t(bytes.size())}; }

void Hold(std::array<quint64, 2> &octets, char octet)
{
    const auto code = static_cast<unsigned char>(octet) & 0x7F;
    octets[code >> 6] |= quint64(1) << (code & 63);
}

bool HoldsAll(const std::array<quint64, 2> &octets, const std::array<quint64, 2> &wanted)
{
    return (octets[0] & wanted[0]) == wanted[0] && (octets[1] & wanted[1]) == wanted[1];
}

// How many octets `text` and `path` have in common from the start, knowing
// the first `known`.
qsizetype SharedStart(QByteArrayView text, QByteArrayView path, qsizetype known)
{
    while (known < text.size() && known < path.size() && text[known] == path[known])
        ++known;
    return known;
}

// The lead of two matching rules: the longer, and Allow between equals.
struct Lead {
    qsizetype length = -1;
    bool allow = false;
    int pattern = -1;
    bool LostTo(qsizetype otherLength, bool otherAllow) const
    {
        return otherLength > length || (otherLength == length && otherAllow && !allow);
    }
};
}  // namespace

RobotsMatcher::RobotsMatcher(const QList<RobotsGroup> &groups, QByteArrayView userAgent)
{
    const QByteArrayView token = ProductToken(userAgent);
    const bool named = !token.isEmpty() && token != "*";
    const auto names = [&](const RobotsGroup &group, QByteArrayView wanted) {
        return std::any_of(group.userAgents.begin(), group.userAgents.end(), [&](const QByteArray &value) {
            return ProductToken(value).compare(wanted, Qt::CaseInsensitive) == 0;
        });
    };
    namesAgent_ = named && std::any_of(groups.begin(), groups.end(), [&](const RobotsGroup &group) {
                      return names(group, token);
                  });
    for (const RobotsGroup &group : groups)
        if (names(group, namesAgent_ ? QByteArrayView(token) : QByteArrayView("*")))
            rules_ += group.rules;

    for (int rule = 0; rule < rules_.size(); ++rule) {
        QByteArrayView value = rules_[rule].path;
        if (value.isEmpty())
            continue;  // "Disallow:" alone blocks nothing
        Pattern pattern;
        pattern.allow = rules_[rule].allow;
        pattern.rule = rule;
        pattern.anchored = value.endsWith('$');
        if (pattern.anchored)
            value.chop(1);
        qsizetype from = 0;
        for (;;) {
            const qsizetype star = value.indexOf('*', from);
            const QByteArrayView part = value.sliced(from, (star < 0 ? value.size() : star) - from);
            pattern.parts.push_back(NormalisedUrlPath(part));
            pattern.length += pattern.parts.back().size();
            if (pattern.parts.size() > 1)
                for (const char octet : pattern.parts.back())
                    Hold(pattern.partsHold, octet);
            if (star < 0)
                break;
            ++pattern.length;
            from = star + 1;
        }
        pattern.length += pattern.anchored ? 1 : 0;
        patterns_.push_back(std::move(pattern));
    }
    IndexStems();
}

void RobotsMatcher::IndexStems()
{
    std::vector<QByteArray> texts;
    for (const Pattern &pattern : patterns_)
        texts.push_back(pattern.parts.front());
    std::sort(texts.begin(), texts.end(), [](const QByteArray &a, const QByteArray &b) { return View(a) < View(b); });
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    // In sorted order, the stems a stem starts with are on the stack.
    std::vector<int> starting;
    for (const QByteArray &text : texts) {
        while (!starting.empty() && !View(text).starts_with(View(TextOf(stems_[starting.back()]))))
            starting.pop_back();
        stems_.push_back({stemTexts_.size(), text.size(), starting.empty() ? -1 : starting.back()});
        stemTexts_ += text;
        starting.push_back(int(stems_.size()) - 1);
    }

    for (int octet = 0; octet <= 128; ++octet) {
        const char slashAnd[] = {'/', char(octet)};
        slashStems_[octet] = FirstStemNotBefore(std::string_view(slashAnd, 2));
    }

    std::vector<std::vector<int>> wildcardsOf(stems_.size());
    // Among patterns of one length and kind, Allow decides, else the first.
    const auto keep = [&](int &kept, int pattern) {
        if (kept < 0 || (patterns_[pattern].allow && !patterns_[kept].allow))
            kept = pattern;
    };
    for (int at = 0; at < int(patterns_.size()); ++at) {
        const Pattern &pattern = patterns_[at];
        const int stem = FirstStemNotBefore(View(pattern.parts.front()));
        if (pattern.parts.size() > 1)
            wildcardsOf[stem].push_back(at);
        else
            keep(pattern.anchored ? stems_[stem].exact : stems_[stem].prefix, at);
    }
    for (size_t stem = 0; stem < stems_.size(); ++stem) {
        std::vector<int> &here = wildcardsOf[stem];
        // Longest first, and Allow before Disallow of its length: the first
        // that cannot take the lead ends the search.
        std::stable_sort(here.begin(), here.end(), [&](int a, int b) {
            const Pattern &first = patterns_[a], &second = patterns_[b];
            return first.length != second.length ? first.length > second.length : first.allow && !second.allow;
        });
        stems_[stem].wildcardsBegin = int(wildcards_.size());
        stems_[stem].wildcardsCount = int(here.size());
        wildcards_.insert(wildcards_.end(), here.begin(), here.end());
    }
}

int RobotsMatcher::FirstStemNotBefore(std::string_view text) const
{
    const auto found = std::lower_bound(stems_.begin(), stems_.end(), text,
                                        [&](const Stem &stem, std::string_view t) { return View(TextOf(stem)) < t; });
    return int(found - stems_.begin());
}

// The longest stem that starts `path` also starts the last stem not after
// it, and is no longer than the part they have in common: it is on that
// stem's chain. The search keeps how much of the path the stems around it
// share, so each step compares only the octets after that.
int RobotsMatcher::LongestStemOf(QByteArrayView path) const
{
    int before = -1, after = int(stems_.size());
    qsizetype sharedBefore = 0, sharedAfter = 0;
    if (path.size() >= 2 && path[0] == '/' && static_cast<unsigned char>(path[1]) < 128) {
        // The stems between start with "/" and the path's second octet.
        before = slashStems_[path[1]] - 1;
        after = slashStems_[path[1] + 1];
        sharedBefore = before >= 0 ? SharedStart(TextOf(stems_[before]), path, 0) : 0;
    }
    while (after - before > 1) {
        const int middle = before + (after - before) / 2;
        const QByteArrayView text = TextOf(stems_[middle]);
        const qsizetype shared = SharedStart(text, path, std::min(sharedBefore, sharedAfter));
        const bool notAfter =
            shared == text.size()
            || (shared < path.size()
                && static_cast<unsigned char>(text[shared]) < static_cast<unsigned char>(path[shared]));
        if (notAfter) {
            before = middle;
            sharedBefore = shared;
        } else {
            after = middle;
            sharedAfter = shared;
        }
    }
    int stem = before;
    while (stem >= 0 && stems_[stem].size > sharedBefore)
        stem = stems_[stem].shorter;
    return stem;
}

// The first part is known to start the path; each further part is taken
// where it first occurs after the one before, which leaves the most room for
// the parts after it.
bool RobotsMatcher::Matches(const Pattern &pattern, QByteArrayView path) const
{
    const std::string_view text = View(path);
    size_t at = pattern.parts.front().size();
    const size_t last = pattern.parts.size() - 1;
    for (size_t part = 1; part < last; ++part) {
        const size_t found = text.find(View(pattern.parts[part]), at);
        if (found == std::string_view::npos)
            return false;
        at = found + pattern.parts[part].size();
    }
    const std::string_view end = View(pattern.parts[last]);
    if (pattern.anchored)
        return text.size() >= at + end.size() && text.ends_with(end);
    return text.find(end, at) != std::string_view::npos;
}

RobotsVerdict RobotsMatcher::Check(QByteArrayView urlPath) const
{
    QByteArray scratch;
    const QByteArrayView path = NormalisedUrlPath(urlPath.isEmpty() ? QByteArrayView("/") : urlPath, scratch);
    if (path == QByteArrayView("/robots.txt"))
        return {};
    Lead lead;
    const auto consider = [&](int pattern) {
        if (pattern >= 0 && lead.LostTo(patterns_[pattern].length, patterns_[pattern].allow))
            lead = {patterns_[pattern].length, patterns_[pattern].allow, pattern};
    };
    // The stems that start the path, longest first: their patterns without
    // "*", then those with, as long as one can still take the lead.
    const int longest = LongestStemOf(path);
    for (int stem = longest; stem >= 0; stem = stems_[stem].shorter) {
        if (stems_[stem].size == path.size())
            consider(stems_[stem].exact);
        consider(stems_[stem].prefix);
    }
    Octets held{};
    bool heldKnown = false;
    for (int stem = longest; stem >= 0; stem = stems_[stem].shorter) {
        const Stem &here = stems_[stem];
        for (int i = here.wildcardsBegin; i < here.wildcardsBegin + here.wildcardsCount; ++i) {
            const Pattern &pattern = patterns_[wildcards_[i]];
            if (!lead.LostTo(pattern.length, pattern.allow))
                break;
            if (!heldKnown) {
                for (const char octet : path)
                    Hold(held, octet);
                heldKnown = true;
            }
            if (HoldsAll(held, pattern.partsHold) && Matches(pattern, path))
                lead = {pattern.length, pattern.allow, wildcards_[i]};
        }
    }
    if (lead.pattern < 0)
        return {};
    const Pattern &decided = patterns_[lead.pattern];
    return {decided.allow, &rules_[decided.rule]};
}

const RobotsRule *RobotsMatcher::WholeSiteDisallow() const
{
    const Pattern *widest = nullptr;
    for (const Pattern &pattern : patterns_) {
        const bool everyPath = !pattern.anchored && (pattern.parts.front().isEmpty() || pattern.parts.front() == "/")
                               && std::all_of(pattern.parts.begin() + 1, pattern.parts.end(),
                                              [](const QByteArray &part) { return part.isEmpty(); });
        if (!pattern.allow && everyPath && (!widest || pattern.length > widest->length))
            widest = &pattern;
    }
    if (!widest)
        return nullptr;
    const bool reopened = std::any_of(patterns_.begin(), patterns_.end(), [&](const Pattern &pattern) {
        return pattern.allow && pattern.length >= widest->length;
    });
    return reopened ? nullptr : &rules_[widest->rule];
}
