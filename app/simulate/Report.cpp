/*
 * Condenses many simulated careers into figures and writes them as a text table, CSV and an SVG
 * chart. Summarize groups battles by arena and samples progress over time, SummarizeStyle and
 * SummarizePowerUps compare groups of careers, and the writers only format the resulting structs.
 * Most figures go through Quantile, with infinity standing for a goal a career never reached, so
 * such careers still weigh on the medians. An empty curve tells the writers that the input was
 * single battles and not whole careers. Arenas are counted from 0 inside and from 1 in the output.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>
#include <string>

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(q * static_cast<double>(values.size()));
    // A q of 0 gives rank 0, and taking 1 from that as an unsigned number would wrap round. The
    // min on the next line holds the index inside the vector for a q above 1.
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

namespace {

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

// The arena a career has reached (counted from 1) after `seconds` of play.
int ArenaReached(const CareerRecord& career, double seconds) {
    // A new career already stands at the first arena before it has won anything.
    int reached = 1;
    for (const BattleRecord& battle : career.battles) {
        // Relies on battles being stored in the order they ended, as the recorder appends them.
        if (battle.playTime > seconds) break;
        // Winning index 4, the fifth arena, opens the sixth: 4 + 2 = 6. The max keeps a later win
        // of an earlier arena from lowering the result.
        if (battle.won) reached = std::max(reached, battle.arena + 2);
    }
    // Winning the last of 10 arenas would give 11, so the result is capped at 10. The inner max
    // keeps it at 1 for a career whose arena count stayed 0.
    return std::min(reached, std::max(career.arenas, 1));
}

// An infinite value prints as text such as "inf", which is how a goal never reached appears in the
// tables and CSV.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

Report Summarize(std::span<const CareerRecord> careers, double playHours, double stepMinutes) {
    Report report;
    report.careers = static_cast<int>(careers.size());
    report.playHours = playHours;
    // The largest count is used because a career that stopped before the arenas were known reports
    // 0.
    for (const CareerRecord& career : careers)
        report.arenas = std::max(report.arenas, career.arenas);

    for (int arena = 0; arena < report.arenas; ++arena) {
        ArenaFigures figures;
        figures.arena = arena;
        // These collect one value per battle, apart from `kept`, which takes won battles. The
        // vectors below take one value per career, at its first win of the arena.
        std::vector<double> seconds, heroes, kills, gold, kept;
        std::vector<double> tries, invested, tower, length, minutes;
        for (const CareerRecord& career : careers) {
            // Starts again for each career and counts up to its first win: two losses and then a
            // win give 3 tries.
            int attempts = 0;
            bool won = false;
            for (const BattleRecord& battle : career.battles) {
                if (battle.arena != arena) continue;
                ++figures.battles;
                seconds.push_back(battle.seconds);
                heroes.push_back(battle.heroes);
                kills.push_back(battle.kills);
                gold.push_back(battle.goldEarned);
                ++attempts;
                if (!battle.won) continue;
                ++figures.wins;
                // A tower left with 150 of 200 health kept 75 %. A label that could not be read is
                // stored as -1 and counts as 0 here, and a starting health of 0 or less is left
                // out to avoid a meaningless division.
                if (battle.towerHealth > 0)
                    kept.push_back(100.0 * std::max(battle.towerLeft, 0) / battle.towerHealth);
                // Repeat wins still count in the win rate and the kept health, but not in what the
                // first win took. Careers that never won the arena add nothing to those figures,
                // so they describe winners alone.
                if (won) continue;
                won = true;
                tries.push_back(attempts);
                invested.push_back(battle.goldInvested);
                tower.push_back(battle.towerHealth);
                length.push_back(battle.hookLength);
                minutes.push_back(battle.playTime / 60);
            }
            if (won) ++figures.careersWon;
        }
        // An arena nobody fought gets no row, which also keeps the win rate from dividing by zero.
        // The list may therefore have gaps, and readers must use `figures.arena` and not the
        // position in the list.
        if (figures.battles == 0) continue;
        figures.winRate = static_cast<double>(figures.wins) / figures.battles;
        figures.medianSeconds = Quantile(seconds, 0.5);
        figures.p90Seconds = Quantile(seconds, 0.9);
        figures.heroes = Mean(heroes);
        figures.kills = Mean(kills);
        figures.goldEarned = Mean(gold);
        figures.towerKeptPercent = Quantile(kept, 0.5);
        figures.triesToWin = Quantile(tries, 0.5);
        figures.goldInvestedToWin = Quantile(invested, 0.5);
        figures.towerHealthToWin = Quantile(tower, 0.5);
        figures.hookLengthToWin = Quantile(length, 0.5);
        figures.playMinutesToWin = Quantile(minutes, 0.5);
        report.arenaFigures.push_back(figures);
    }

    const double endMinutes = playHours * 60;
    // The small tolerance keeps the last point when repeated adding has drifted slightly past the
    // end. One hour in steps of 10 gives seven points, 0 to 60. A negative playHours gives none
    // and so leaves the curve empty. stepMinutes must be above 0, or `at` would never reach the
    // end.
    for (double at = 0; at <= endMinutes + 1e-9; at += stepMinutes) {
        std::vector<double> reached;
        // The curve runs in minutes and battle times in seconds. A career that stopped earlier
        // stays at the arena it had reached.
        for (const CareerRecord& career : careers) reached.push_back(ArenaReached(career, at * 60));
        report.curve.push_back(
            {at, Quantile(reached, 0.1), Quantile(reached, 0.5), Quantile(reached, 0.9)});
    }
    return report;
}

namespace {

// Infinity sorts after any finite time, so careers that never got there raise the quantiles
// instead of dropping out. Finishes of 100, 120 and never have the median 120, but 100, never and
// never have an endless one.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Play minutes at the first win of `arena`, endless when the career never won it.
double MinutesToWin(const CareerRecord& career, int arena) {
    // Battles are in playing order, so the first match is the earliest win.
    for (const BattleRecord& battle : career.battles)
        if (battle.arena == arena && battle.won) return battle.playTime / 60;
    return kNever;
}

// Finishing means winning the last arena, index arenas - 1. With no arenas known there is none to
// win.
double FinishMinutes(const CareerRecord& career) {
    return career.arenas > 0 ? MinutesToWin(career, career.arenas - 1) : kNever;
}

}  // namespace

// The careers are not filtered here: `style` is just the label for the row, and the caller passes
// the careers that belong to it.
StyleFigures SummarizeStyle(std::span<const CareerRecord> careers, const std::string& style) {
    StyleFigures figures;
    figures.style = style;
    figures.careers = static_cast<int>(careers.size());
    std::vector<double> finish, first, tenth, tries, streaks, won, idle, falls, quests;
    int wins = 0, damagedWins = 0;
    double seconds = 0, ready = 0;
    for (const CareerRecord& career : careers) {
        finish.push_back(FinishMinutes(career));
        first.push_back(MinutesToWin(career, 0));
        // Index 9 is the tenth arena. In content with fewer arenas no career can win it, and the
        // figure stays endless.
        tenth.push_back(MinutesToWin(career, 9));
        // Tries at an arena up to its first win; an arena still unwon counts what it took so far.
        std::map<int, int> attempts;
        std::map<int, bool> beaten;
        int streak = 0, longest = 0;
        for (const BattleRecord& battle : career.battles) {
            seconds += battle.seconds;
            ready += battle.throwReady;
            // Counted before the win is noted, so the winning try is included: loss, loss, win,
            // win gives 3. Looking up an arena for the first time creates a false entry in
            // `beaten`.
            if (!beaten[battle.arena]) ++attempts[battle.arena];
            if (battle.won) {
                beaten[battle.arena] = true;
                streak = 0;
                ++wins;
                won.push_back(battle.seconds);
                idle.push_back(battle.idleAfterLastKill);
                if (battle.towerFirstHit >= 0) ++damagedWins;
            } else {
                // A losing streak runs across arenas and ends only with a win. One still open at
                // the end of the career counts too, as the longest is updated at each loss.
                longest = std::max(longest, ++streak);
                // Measures how long the tower lasted once it was hit. A loss with no recorded hit
                // has no such time and is skipped.
                if (battle.towerFirstHit >= 0) falls.push_back(battle.seconds - battle.towerFirstHit);
            }
        }
        // Each arena a career fought adds one number, so careers that got further have more weight
        // in the tries.
        for (const auto& [arena, count] : attempts) tries.push_back(count);
        streaks.push_back(longest);
        // Careers in which no quest rewards were seen are left out, so they do not pull the median
        // towards 0.
        if (career.questGoldOffered > 0)
            quests.push_back(100.0 * career.questGoldClaimed / career.questGoldOffered);
    }
    figures.finishMedianMin = Quantile(finish, 0.5);
    figures.finishP90Min = Quantile(finish, 0.9);
    figures.firstArenaMin = Quantile(first, 0.5);
    figures.arena10MedianMin = Quantile(tenth, 0.5);
    figures.frontierTriesMedian = Quantile(tries, 0.5);
    figures.frontierTriesP90 = Quantile(tries, 0.9);
    figures.losingStreakP90 = Quantile(streaks, 0.9);
    figures.wonBattleMedianS = Quantile(won, 0.5);
    figures.wonBattleP90S = Quantile(won, 0.9);
    figures.idleAfterLastKillS = Quantile(idle, 0.5);
    figures.winsWithTowerDamagePercent = wins > 0 ? 100.0 * damagedWins / wins : 0;
    figures.towerFallSecondsMedian = Quantile(falls, 0.5);
    // A share of the battle time of all careers together, not a mean over battles, so long battles
    // weigh more: 300 s ready out of 1200 s is 25 %.
    figures.throwReadyPercent = seconds > 0 ? 100 * ready / seconds : 0;
    figures.questGoldClaimedPercent = Quantile(quests, 0.5);
    return figures;
}

// Groups careers by the first card they picked and leaves out those that picked none. The map
// sorts its keys, so the rows come out in order of title.
std::vector<PowerUpFigures> SummarizePowerUps(std::span<const CareerRecord> careers) {
    struct Finishes {
        std::vector<double> all;
        std::array<std::vector<double>, autoplay::kStyles.size()> byStyle;
    };
    std::map<std::string, Finishes> finishes;
    for (const CareerRecord& career : careers) {
        if (career.firstPowerUp.empty()) continue;
        Finishes& row = finishes[career.firstPowerUp];
        row.all.push_back(FinishMinutes(career));
        // The style's enum value serves as the index. This holds while kStyles lists the styles in
        // the order they are declared, and the CSV header takes its columns from kStyles as well.
        row.byStyle[static_cast<std::size_t>(career.style)].push_back(FinishMinutes(career));
    }
    std::vector<PowerUpFigures> rows;
    for (const auto& [title, minutes] : finishes) {
        PowerUpFigures row;
        row.title = title;
        row.careers = static_cast<int>(minutes.all.size());
        // Infinity is not below itself, so this counts the careers that won the last arena.
        row.finished = static_cast<int>(std::count_if(minutes.all.begin(), minutes.all.end(),
                                                      [](double m) { return m < kNever; }));
        row.finishMedianMin = Quantile(minutes.all, 0.5);
        // An empty group is set to endless by hand, because Quantile would give 0 and that would
        // read as finishing at once.
        for (std::size_t style = 0; style < row.styleMedianMin.size(); ++style)
            row.styleMedianMin[style] =
                minutes.byStyle[style].empty() ? kNever : Quantile(minutes.byStyle[style], 0.5);
        rows.push_back(row);
    }
    return rows;
}

// The header and the row below are two separate lists, so a new column must go into the same place
// in both.
void WriteStylesCsv(std::span<const StyleFigures> styles, std::ostream& out) {
    out << "style,careers,finish_median_min,finish_p90_min,first_arena_min,arena10_median_min,"
           "frontier_tries_median,frontier_tries_p90,losing_streak_p90,won_battle_median_s,"
           "won_battle_p90_s,idle_after_last_kill_s,wins_with_tower_damage_percent,"
           "tower_fall_seconds_median,throw_ready_percent,quest_gold_claimed_percent\n";
    for (const StyleFigures& s : styles)
        out << s.style << ',' << s.careers << ',' << Fixed(s.finishMedianMin, 1) << ','
            << Fixed(s.finishP90Min, 1) << ',' << Fixed(s.firstArenaMin, 2) << ','
            << Fixed(s.arena10MedianMin, 1) << ',' << Fixed(s.frontierTriesMedian, 0) << ','
            << Fixed(s.frontierTriesP90, 0) << ',' << Fixed(s.losingStreakP90, 0) << ','
            << Fixed(s.wonBattleMedianS, 1) << ',' << Fixed(s.wonBattleP90S, 1) << ','
            << Fixed(s.idleAfterLastKillS, 1) << ',' << Fixed(s.winsWithTowerDamagePercent, 1)
            << ',' << Fixed(s.towerFallSecondsMedian, 1) << ',' << Fixed(s.throwReadyPercent, 1)
            << ',' << Fixed(s.questGoldClaimedPercent, 1) << '\n';
}

void WritePowerUpsCsv(std::span<const PowerUpFigures> powerUps, std::ostream& out) {
    out << "powerup,careers,finished,finish_median_min";
    // One column per style, in the order in which styleMedianMin is filled.
    for (autoplay::Style style : autoplay::kStyles)
        out << ',' << autoplay::NameOf(style) << "_median_min";
    out << '\n';
    for (const PowerUpFigures& p : powerUps) {
        out << p.title << ',' << p.careers << ',' << p.finished << ','
            << Fixed(p.finishMedianMin, 1);
        for (double minutes : p.styleMedianMin) out << ',' << Fixed(minutes, 1);
        out << '\n';
    }
}

void PrintLongBattles(std::span<const CareerRecord> careers, std::ostream& out) {
    for (const CareerRecord& career : careers) {
        // The cast drops the fraction, so 1199 s is reported as 19 minutes.
        const auto name = [&](int arena, double seconds, const char* state) {
            out << "long battle: seed " << career.seed << " (" << autoplay::NameOf(career.style)
                << ") fought arena " << arena + 1 << " for " << static_cast<int>(seconds / 60)
                << " game minutes" << state << '\n';
        };
        for (const BattleRecord& battle : career.battles)
            if (battle.seconds > kLongBattleSeconds) name(battle.arena, battle.seconds, "");
        // A battle that never ended is not in `battles`, so it has to be checked on its own. With
        // none under way the seconds are 0.
        if (career.unfinishedSeconds > kLongBattleSeconds)
            name(career.unfinishedArena, career.unfinishedSeconds, ", and it had not ended");
    }
}

void PrintReport(const Report& report, std::ostream& out) {
    if (report.curve.empty())
        out << report.careers << " single battles, each from a new player's save that has reached "
            << "its arena, " << report.arenas << " arenas\n";
    else
        out << report.careers << " careers of up to " << Fixed(report.playHours, 2)
            << " h of play, " << report.arenas << " arenas\n";
    out << "arena  battles  win%  won-by  median_s  p90_s  heroes  kills  gold  kept% | to win: "
           "tries  invested  tower  hook_m  play_min\n";
    for (const ArenaFigures& a : report.arenaFigures) {
        char line[256];
        // The widths follow the header printed above, so the two change together. The win rate is
        // a fraction and becomes a percentage here.
        std::snprintf(line, sizeof line,
                      "%5d  %7d  %4.0f  %6d  %8.1f  %5.1f  %6.1f  %5.1f  %4.0f  %5.0f | %14.0f  "
                      "%8.0f  %5.0f  %6.0f  %8.1f\n",
                      a.arena + 1, a.battles, 100 * a.winRate, a.careersWon, a.medianSeconds,
                      a.p90Seconds, a.heroes, a.kills, a.goldEarned, a.towerKeptPercent,
                      a.triesToWin, a.goldInvestedToWin, a.towerHealthToWin, a.hookLengthToWin,
                      a.playMinutesToWin);
        out << line;
    }
    if (report.curve.empty()) return;
    out << "arena reached against play time (10th percentile / median / 90th percentile):\n";
    for (const CurvePoint& point : report.curve)
        out << "  " << Fixed(point.minutes, 0) << " min: " << Fixed(point.low, 0) << " / "
            << Fixed(point.median, 0) << " / " << Fixed(point.high, 0) << '\n';
}

// Writes up to two tables into one stream with a blank line between them, so a reader has to split
// them there. Unlike the text report, win_rate stays a fraction such as 0.375.
void WriteCsv(const Report& report, std::ostream& out) {
    out << "arena,battles,wins,win_rate,careers_won,median_seconds,p90_seconds,heroes,kills,"
           "gold_earned,tower_kept_percent,tries_to_win,gold_invested_to_win,tower_health_to_win,"
           "hook_length_to_win,play_minutes_to_win\n";
    for (const ArenaFigures& a : report.arenaFigures)
        out << a.arena + 1 << ',' << a.battles << ',' << a.wins << ',' << Fixed(a.winRate, 3) << ','
            << a.careersWon << ',' << Fixed(a.medianSeconds, 1) << ',' << Fixed(a.p90Seconds, 1)
            << ',' << Fixed(a.heroes, 2) << ',' << Fixed(a.kills, 2) << ','
            << Fixed(a.goldEarned, 1) << ',' << Fixed(a.towerKeptPercent, 0) << ','
            << Fixed(a.triesToWin, 0) << ',' << Fixed(a.goldInvestedToWin, 0) << ','
            << Fixed(a.towerHealthToWin, 0) << ',' << Fixed(a.hookLengthToWin, 0) << ','
            << Fixed(a.playMinutesToWin, 1) << '\n';
    if (report.curve.empty()) return;
    out << '\n' << "play_minutes,arena_p10,arena_median,arena_p90\n";
    for (const CurvePoint& point : report.curve)
        out << Fixed(point.minutes, 1) << ',' << Fixed(point.low, 0) << ','
            << Fixed(point.median, 0) << ',' << Fixed(point.high, 0) << '\n';
}

namespace {

// A chart's frame: a plot area in the SVG's pixels and the data ranges it maps.
struct Plot {
    double left, top, width, height;
    double xMax, yMax;
    // Both maps divide by the data range, so xMax and yMax must not be 0. With left 80, width 760
    // and xMax 120, x = 30 lands at 270.
    double X(double x) const { return left + width * x / xMax; }
    // SVG's y grows downwards, so the value is flipped: 0 lies on the bottom edge and yMax on the
    // top one. With top 50, height 300 and yMax 10, y = 5 lands at 200.
    double Y(double y) const { return top + height * (1 - y / yMax); }
};

// Grid lines every `yStep`, x labels every `xStep` (none when 0: the caller labels its slots).
void Axes(std::ostream& out, const Plot& plot, const std::string& title, const std::string& xLabel,
          const std::string& yLabel, double xStep, double yStep) {
    // The title and labels go into the markup as they are, so they must not hold characters such
    // as < or &.
    out << "<text x=\"" << plot.left << "\" y=\"" << plot.top - 18 << "\" class=\"title\">" << title
        << "</text>\n";
    // The tolerance keeps the top line when the steps add up to slightly more than yMax. yStep
    // must be above 0 for the loop to end.
    for (double y = 0; y <= plot.yMax + 1e-9; y += yStep) {
        out << "<line x1=\"" << plot.left << "\" y1=\"" << Fixed(plot.Y(y), 1) << "\" x2=\""
            << plot.left + plot.width << "\" y2=\"" << Fixed(plot.Y(y), 1)
            << "\" class=\"grid\"/>\n";
        out << "<text x=\"" << plot.left - 8 << "\" y=\"" << Fixed(plot.Y(y) + 4, 1)
            << "\" text-anchor=\"end\">" << Fixed(y, 0) << "</text>\n";
    }
    // Testing xStep first stops the loop at once when it is 0, where x would otherwise never
    // advance.
    for (double x = 0; xStep > 0 && x <= plot.xMax + 1e-9; x += xStep)
        out << "<text x=\"" << Fixed(plot.X(x), 1) << "\" y=\"" << plot.top + plot.height + 18
            << "\" text-anchor=\"middle\">" << Fixed(x, 0) << "</text>\n";
    out << "<text x=\"" << plot.left + plot.width / 2 << "\" y=\"" << plot.top + plot.height + 40
        << "\" text-anchor=\"middle\">" << xLabel << "</text>\n";
    out << "<text transform=\"translate(" << plot.left - 44 << ',' << plot.top + plot.height / 2
        << ") rotate(-90)\" text-anchor=\"middle\">" << yLabel << "</text>\n";
    // Drawn after the grid, so the border lies over the ends of its lines.
    out << "<rect x=\"" << plot.left << "\" y=\"" << plot.top << "\" width=\"" << plot.width
        << "\" height=\"" << plot.height << "\" class=\"frame\"/>\n";
}

// A step that gives about five to ten labelled ticks up to `max`.
double NiceStep(double max) {
    // Takes the first step that needs at most ten intervals: 240 skips 15, which needs 16, and
    // takes 30, which needs 8. Beyond 6000 no listed step is enough, and a tenth of the range
    // rounded up is used, so 12000 gives 1200.
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0})
        if (max / step <= 10) return step;
    return std::ceil(max / 10);
}

}  // namespace

void WriteSvg(const Report& report, std::ostream& out) {
    const double width = 900, height = 820;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" "
        << "font-size=\"12\">\n"
        << "<style>.title{font-size:16px;font-weight:bold}.grid{stroke:#ddd}"
           ".frame{fill:none;stroke:#444}.band{fill:#9ecae1;opacity:0.5}"
           ".median{fill:none;stroke:#08519c;stroke-width:2.5}.bar{fill:#fdae6b}"
           ".p90{stroke:#a63603;stroke-width:2}.rate{fill:none;stroke:#31a354;stroke-width:2}"
           ".dot{fill:#31a354}</style>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

    // The first hours: arena reached against play time, the median over a 10-90 % band.
    const double minutes = std::max(report.playHours * 60, 1.0);
    // Both ranges are at least 1, so the plot never divides by zero, even for a report with no
    // arenas or no play time.
    const Plot curve{80, 50, 760, 300, minutes, static_cast<double>(std::max(report.arenas, 1))};
    Axes(out, curve,
         report.curve.empty()
             ? std::string("Arena reached against play time (none: single battles per arena)")
             : "Arena reached against play time (" + std::to_string(report.careers) +
                   " new players; median, 10-90 % band)",
         "play time (minutes)", "arena", NiceStep(minutes), NiceStep(curve.yMax));
    if (!report.curve.empty()) {
        // The band is one closed shape: along the 90th percentile from left to right, back along
        // the 10th from right to left, then closed by Z.
        out << "<path class=\"band\" d=\"";
        for (std::size_t i = 0; i < report.curve.size(); ++i)
            out << (i == 0 ? 'M' : 'L') << Fixed(curve.X(report.curve[i].minutes), 1) << ','
                << Fixed(curve.Y(report.curve[i].high), 1) << ' ';
        // The test reads i before lowering it, so the unsigned index runs from size - 1 to 0 and
        // stops without wrapping.
        for (std::size_t i = report.curve.size(); i-- > 0;)
            out << 'L' << Fixed(curve.X(report.curve[i].minutes), 1) << ','
                << Fixed(curve.Y(report.curve[i].low), 1) << ' ';
        out << "Z\"/>\n<path class=\"median\" d=\"";
        for (std::size_t i = 0; i < report.curve.size(); ++i)
            out << (i == 0 ? 'M' : 'L') << Fixed(curve.X(report.curve[i].minutes), 1) << ','
                << Fixed(curve.Y(report.curve[i].median), 1) << ' ';
        out << "\"/>\n";
    }

    // Battle length per arena (median bar, 90th percentile tick) with the win rate over it.
    double longest = 1;
    for (const ArenaFigures& a : report.arenaFigures) longest = std::max(longest, a.p90Seconds);
    // Rounds the axis up to a whole number of steps, so the longest tick fits under a labelled top
    // line. For 130 s the step is 15, and nine steps make 135.
    longest = NiceStep(longest) * std::ceil(longest / NiceStep(longest));
    const double arenas = std::max(report.arenas, 1);
    const Plot lengths{80, 470, 760, 280, arenas, longest};
    Axes(
        out, lengths,
        "Battle length per arena (bar: median, tick: 90th percentile; green: win rate, right axis)",
        "arena", "game seconds", 0, NiceStep(longest));
    // The arenas share the width equally: 20 of them get 38 pixels each, with the bar covering the
    // middle 70 % of its slot.
    const double slot = lengths.width / arenas;
    for (const ArenaFigures& a : report.arenaFigures) {
        // Placed by arena number and not by position in the list, so an arena without battles
        // leaves its slot empty.
        const double x = lengths.left + slot * a.arena;
        // An SVG rectangle is given by its top edge, so the height is the distance from there down
        // to the base line.
        out << "<rect class=\"bar\" x=\"" << Fixed(x + slot * 0.15, 1) << "\" y=\""
            << Fixed(lengths.Y(a.medianSeconds), 1) << "\" width=\"" << Fixed(slot * 0.7, 1)
            << "\" height=\"" << Fixed(lengths.top + lengths.height - lengths.Y(a.medianSeconds), 1)
            << "\"/>\n";
        out << "<line class=\"p90\" x1=\"" << Fixed(x + slot * 0.3, 1) << "\" x2=\""
            << Fixed(x + slot * 0.7, 1) << "\" y1=\"" << Fixed(lengths.Y(a.p90Seconds), 1)
            << "\" y2=\"" << Fixed(lengths.Y(a.p90Seconds), 1) << "\"/>\n";
        out << "<text x=\"" << Fixed(x + slot / 2, 1) << "\" y=\""
            << lengths.top + lengths.height + 18 << "\" text-anchor=\"middle\">" << a.arena + 1
            << "</text>\n";
    }
    // The win rate has its own scale over the same plot, from 0 at the bottom to 1 at the top. A
    // rate of 0.5 lies at 470 + 280 * 0.5 = 610, whatever the seconds axis shows.
    const auto rateY = [&](double rate) { return lengths.top + lengths.height * (1 - rate); };
    out << "<path class=\"rate\" d=\"";
    // Points sit in the middle of their slots, and the line runs straight across an arena that has
    // no figures.
    for (std::size_t i = 0; i < report.arenaFigures.size(); ++i) {
        const ArenaFigures& a = report.arenaFigures[i];
        out << (i == 0 ? 'M' : 'L') << Fixed(lengths.left + slot * (a.arena + 0.5), 1) << ','
            << Fixed(rateY(a.winRate), 1) << ' ';
    }
    out << "\"/>\n";
    for (const ArenaFigures& a : report.arenaFigures)
        out << "<circle class=\"dot\" r=\"4\" cx=\""
            << Fixed(lengths.left + slot * (a.arena + 0.5), 1) << "\" cy=\""
            << Fixed(rateY(a.winRate), 1) << "\"/>\n";
    // Labels the right-hand scale through the same rateY as the line. The extra 4 pixels lower the
    // text so that it sits level with its value.
    for (int percent = 0; percent <= 100; percent += 25)
        out << "<text x=\"" << lengths.left + lengths.width + 8 << "\" y=\""
            << Fixed(rateY(percent / 100.0) + 4, 1) << "\">" << percent << " %</text>\n";
    out << "</svg>\n";
}
