#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

// Box2D needs a real polygon; a box thinner than this is widened to it.
constexpr float kMinHalfExtent = 1e-4f;

// Where a collider is and how big, in world units: what was last handed to Box2D.
struct Placement {
    Vec2 position{};     // the object's world position (the body origin)
    float angle = 0;     // the object's z rotation, radians
    Vec2 localCentre{};  // the scaled offset, in the body's frame
    float radius = 0;    // circles
    Vec2 halfSize{};     // boxes
    bool operator==(const Placement&) const = default;
};

Vec2 Rotate(Vec2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float LengthSquared(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

// The transform's z rotation, radians.
float AngleOf(const Transform& t) {
    Vec3 xAxis = t.rotation().Rotate({1, 0, 0});
    return std::atan2(xAxis.y, xAxis.x);
}

// The collider's placement, its object turned by `angle` (AngleOf its transform).
Placement PlacementOf(const Collider& collider, float angle) {
    const Transform& t = collider.transform();
    Vec3 position = t.position();
    Vec3 scale = t.lossyScale();
    Placement p;
    p.position = position.xy();
    p.angle = angle;
    p.localCentre = {collider.offset.x * scale.x, collider.offset.y * scale.y};
    if (collider.shape() == Collider::Shape::Circle) {
        float radius = static_cast<const CircleCollider&>(collider).radius;
        p.radius = std::max(0.0f, radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else {
        Vec2 size = static_cast<const BoxCollider&>(collider).size;
        p.halfSize = {std::max(kMinHalfExtent, size.x * std::fabs(scale.x) / 2),
                      std::max(kMinHalfExtent, size.y * std::fabs(scale.y) / 2)};
    }
    return p;
}

// Writes the placement's shape into a Box2D shape (in the body's frame).
void ShapeFromPlacement(const Placement& p, b2Shape& shape) {
    if (shape.GetType() == b2Shape::e_circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_radius = p.radius;
        circle.m_p = ToB2(p.localCentre);
    } else {
        auto& box = static_cast<b2PolygonShape&>(shape);
        box.SetAsBox(p.halfSize.x, p.halfSize.y, ToB2(p.localCentre), 0);
        box.m_radius = 0;  // no collision skin: sensors touch exactly when the boxes do
    }
}

bool OverlapsPlaced(const Collider& collider, const Placement& p, Vec2 centre, float radius) {
    Vec2 shapeCentre = p.position + Rotate(p.localCentre, p.angle);
    if (collider.shape() == Collider::Shape::Circle) {
        float reach = p.radius + radius;
        return LengthSquared(centre - shapeCentre) <= reach * reach;
    }
    // The point of the box closest to the centre, in the box's frame.
    Vec2 local = Rotate(centre - shapeCentre, -p.angle);
    Vec2 closest{std::clamp(local.x, -p.halfSize.x, p.halfSize.x),
                 std::clamp(local.y, -p.halfSize.y, p.halfSize.y)};
    return LengthSquared(local - closest) <= radius * radius;
}

bool Overlaps(const Collider& collider, const Placement& p, Vec2 centre, float radius) {
    // Most shapes are circles on their object: with no offset to turn there is no sine and
    // cosine to take, and the test is small enough to sit in the searches' loops.
    if (collider.shape() == Collider::Shape::Circle && p.localCentre.x == 0 &&
        p.localCentre.y == 0 && std::isfinite(p.angle)) {
        const float reach = p.radius + radius;
        return LengthSquared(centre - p.position) <= reach * reach;
    }
    return OverlapsPlaced(collider, p, centre, radius);
}

// Where the placed shape's centre is in the world.
Vec2 CentreOf(const Placement& p) {
    return p.position + Rotate(p.localCentre, p.angle);
}

// Whether two placed boxes overlap (touching counts): no axis of either separates them.
bool BoxesOverlap(const Placement& a, const Placement& b) {
    const Vec2 d = CentreOf(b) - CentreOf(a);
    const Vec2 axes[4] = {Rotate({1, 0}, a.angle), Rotate({0, 1}, a.angle), Rotate({1, 0}, b.angle),
                          Rotate({0, 1}, b.angle)};
    auto extent = [&](const Placement& p, const Vec2* own, Vec2 axis) {
        return p.halfSize.x * std::fabs(Dot(own[0], axis)) +
               p.halfSize.y * std::fabs(Dot(own[1], axis));
    };
    for (const Vec2& axis : axes)
        if (std::fabs(Dot(d, axis)) > extent(a, axes, axis) + extent(b, axes + 2, axis))
            return false;
    return true;
}

// Whether two placed colliders' shapes overlap, touching included.
bool ShapesOverlap(const Collider& a, const Placement& pa, const Collider& b, const Placement& pb) {
    const bool circleA = a.shape() == Collider::Shape::Circle;
    const bool circleB = b.shape() == Collider::Shape::Circle;
    // A circle on its object is centred on its position (no offset to turn), so Overlaps tests
    // it without a sine and cosine.
    if (circleA && pa.localCentre.x == 0 && pa.localCentre.y == 0 && std::isfinite(pa.angle))
        return Overlaps(b, pb, pa.position, pa.radius);
    if (circleA) return OverlapsPlaced(b, pb, CentreOf(pa), pa.radius);
    if (circleB) return OverlapsPlaced(a, pa, CentreOf(pb), pb.radius);
    return BoxesOverlap(pa, pb);
}

Collider& ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

// Whether a collider still takes part in this frame's contact reports.
bool Reportable(const Collider& collider) {
    return collider.takesPart() && !collider.gameObject().isDestroying();
}

}  // namespace

// A collider taking part, kept in one array with the others: the grid builds walk them all.
// What a build reads comes first.
struct PhysicsBody {
    Placement placement;
    float reach = 0;  // how far the shape reaches from placement.position
    int layer;        // the object's layer as last read (grids and Box2D's filter take it)
    Collider* collider;
    // Where the grid that last packed the body put it: that grid's next build starts from the
    // order it had.
    mutable std::size_t packedAt = 0;
    b2Body* body = nullptr;   // null on a passive layer: such colliders are not in Box2D
    std::uint64_t turns = 0;  // the transform's turns() when placement.angle was taken
    bool boxBehind = false;   // Box2D still has the body at an older placement
};

namespace {

// Positions this far out (or not finite) stay out of the grid cells and are checked one by one.
constexpr float kGridLimit = 1e15f;
constexpr int kMaxCellsPerSide = 1024;

// How far a collider's shape reaches from its object's position.
float ReachOf(const Collider& collider, const Placement& p) {
    float centre = p.localCentre.Length();
    if (collider.shape() == Collider::Shape::Circle) return centre + p.radius;
    return centre + p.halfSize.Length();
}

// A layer with at most this many bodies in the cells is kept as one cell, packed in groups of
// eight positions: a query reads a few groups in vector steps, cheaper than walking cells.
constexpr std::size_t kMaxPacked = 192;

// Four floats that the compiler keeps in one vector register, and the result of comparing them
// (all bits set in a lane where the comparison holds).
using Lanes = float __attribute__((vector_size(16)));
using LaneTest = std::int32_t __attribute__((vector_size(16)));

// Bit i set where lane i of the comparison holds.
unsigned LaneBits(LaneTest test) {
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(test)));
#else
    return (test[0] & 1u) | (test[1] & 2u) | (test[2] & 4u) | (test[3] & 8u);
#endif
}

float Least(Lanes v) {
    return std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
}

}  // namespace

// The bodies of one layer bucketed by their objects' positions into square cells, for nearest
// queries. Rebuilt from scratch when stale; the buffers are kept, so a warm rebuild allocates
// nothing.
struct LayerGrid {
    std::uint64_t version = ~std::uint64_t{0};
    Vec2 origin{};
    float cell = 1;
    int columns = 0, rows = 0;
    float maxReach = 0;
    std::vector<int> cellStart;  // entries of cell i: [cellStart[i], cellStart[i + 1])
    // What the searches read of a body, beside it, so they sweep the cells' entries without
    // following the body to its collider: the position, the radius of a circle centred on it
    // (-1 for any other shape, tested from the body), the creation index for ties and order, and
    // the object that overlap queries answer with.
    struct Entry {
        Vec2 position;
        float circle;
        std::uint64_t creation;
        const PhysicsBody* body;
        GameObject* object;
    };
    static Entry EntryOf(const PhysicsBody& body) {
        const Placement& p = body.placement;
        const bool centredCircle = body.collider->shape() == Collider::Shape::Circle &&
                                   p.localCentre.x == 0 && p.localCentre.y == 0 &&
                                   std::isfinite(p.angle);
        return {p.position, centredCircle ? p.radius : -1.0f, body.collider->creationIndex(),
                &body, &body.collider->gameObject()};
    }
    // Overlaps for the entry's body, as Overlaps works it out.
    static bool EntryOverlaps(const Entry& e, Vec2 centre, float radius) {
        if (e.circle < 0) return Overlaps(*e.body->collider, e.body->placement, centre, radius);
        const float reach = e.circle + radius;
        return LengthSquared(centre - e.position) <= reach * reach;
    }
    std::vector<Entry> entries;
    std::vector<const PhysicsBody*> outside;  // beyond kGridLimit or not finite
    std::vector<std::pair<int, const PhysicsBody*>> scratch;
    // A small layer's one cell, its entries sorted by x, so that near positions share a group.
    // Group g holds the positions of entries 8g to 8g + 7 by axis (the last one filled up with
    // positions at infinity); bounds[j] holds the boxes around the positions of groups 4j to
    // 4j + 3 (a box that bounds nothing is empty: low at +infinity, high at -infinity). A query
    // skips every group whose box lies beyond what it looks for. Empty when the layer has
    // several cells.
    struct Group {
        Lanes x[2], y[2];
    };
    struct Bounds {
        Lanes lowX, highX, lowY, highY;
    };
    std::vector<Group> packed;
    std::vector<Bounds> bounds;

    int CellIndex(float value, float start, int count) const {
        float at = std::floor((value - start) / cell);
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(count - 1)));
    }

    void Build(const std::vector<PhysicsBody>& bodies, int layer) {
        // Room for as many bodies as the world has held at once: a layer filling up with units
        // made earlier (and since switched off) grows nothing.
        scratch.reserve(bodies.capacity());
        entries.reserve(bodies.capacity());
        previous_.reserve(bodies.capacity());
        kept_.reserve(bodies.capacity());
        const std::size_t mostGroups = (std::min(bodies.capacity(), kMaxPacked) + 7) / 8;
        packed.reserve(mostGroups);
        bounds.reserve((mostGroups + 3) / 4);
        scratch.clear();
        outside.clear();
        previous_.swap(entries);  // Pack starts from the order of the last build
        entries.clear();
        maxReach = 0;
        Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
        for (const PhysicsBody& body : bodies) {
            if (body.layer != layer) continue;
            const Vec2 at = body.placement.position;
            maxReach = std::max(maxReach, body.reach);
            if (!(std::fabs(at.x) < kGridLimit && std::fabs(at.y) < kGridLimit)) {
                outside.push_back(&body);
                continue;
            }
            low = {std::min(low.x, at.x), std::min(low.y, at.y)};
            high = {std::max(high.x, at.x), std::max(high.y, at.y)};
            scratch.emplace_back(0, &body);
        }
        columns = rows = 0;
        packed.clear();
        if (scratch.empty()) return;
        if (scratch.size() <= kMaxPacked) {
            Pack(low, high);
            return;
        }
        // About four bodies per cell, were they spread evenly over the area they cover: fighters
        // crowd, and larger cells mean fewer rings to search around a crowd's edge.
        Vec2 extent{std::max(high.x - low.x, 1e-3f), std::max(high.y - low.y, 1e-3f)};
        cell = 2 * std::sqrt(extent.x * extent.y / static_cast<float>(scratch.size()));
        cell = std::max({cell, extent.x / kMaxCellsPerSide, extent.y / kMaxCellsPerSide, 1e-3f});
        origin = low;
        columns = std::min(kMaxCellsPerSide, static_cast<int>(extent.x / cell) + 1);
        rows = std::min(kMaxCellsPerSide, static_cast<int>(extent.y / cell) + 1);
        // By the cell size above, columns x rows <= n / 4 + columns + rows - 1, so this many
        // starts always do: reserved at once, a crowd changing shape does not grow them again.
        const std::size_t mostStarts = scratch.size() / 4 + 2 * kMaxCellsPerSide + 1;
        cellStart.reserve(mostStarts);
        fill_.reserve(mostStarts);
        cellStart.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
        for (auto& [index, body] : scratch) {
            Vec2 at = body->placement.position;
            index = CellIndex(at.y, origin.y, rows) * columns + CellIndex(at.x, origin.x, columns);
            ++cellStart[static_cast<std::size_t>(index) + 1];
        }
        for (std::size_t i = 1; i < cellStart.size(); ++i) cellStart[i] += cellStart[i - 1];
        entries.resize(scratch.size());
        // Counting sort: a second pass fills each cell from its start.
        std::vector<int>& next = fill_;
        next.assign(cellStart.begin(), cellStart.end() - 1);
        for (const auto& [index, body] : scratch)
            entries[static_cast<std::size_t>(next[static_cast<std::size_t>(index)]++)] =
                EntryOf(*body);
    }

    // Improves `best` (at distance `bestDistance`) with this layer's answer.
    void Search(Vec2 centre, float radius, const PhysicsBody*& best, float& bestDistance) const {
        // Nothing whose position lies beyond `radius + maxReach` can touch the circle, and nothing
        // farther than the best so far can beat it. Cells are skipped only when clearly beyond
        // that limit: the slack keeps rounding from cutting off an equally near body.
        const float slack = Slack(centre);
        float limitSquared = 0;
        auto setLimit = [&] {
            const float limit = std::min(radius + maxReach, bestDistance) * (1 + 1e-5f) + slack;
            limitSquared = limit * limit;
        };
        setLimit();
        // Squared distances clearly beyond the best so far are skipped without a square root;
        // the rest are compared exactly as a plain scan compares them.
        float skipBeyond = bestDistance * bestDistance * (1 + 1e-5f) + 1e-30f;
        std::uint64_t bestCreation = best ? best->collider->creationIndex() : 0;
        auto consider = [&](const Entry& entry) {
            const Vec2 d = entry.position - centre;
            if (d.x * d.x + d.y * d.y > skipBeyond) return;
            const float distance = d.Length();
            bool better = distance < bestDistance ||
                          (distance == bestDistance && best && entry.creation < bestCreation);
            if (better && EntryOverlaps(entry, centre, radius)) {
                best = entry.body;
                bestCreation = entry.creation;
                bestDistance = distance;
                skipBeyond = bestDistance * bestDistance * (1 + 1e-5f) + 1e-30f;
                setLimit();
            }
        };
        for (const PhysicsBody* body : outside) consider(EntryOf(*body));
        // A centre that is not finite is at no finite distance from anything in the cells.
        if (columns == 0 || !(std::isfinite(centre.x) && std::isfinite(centre.y))) return;
        if (!packed.empty()) {
            // In a group, the bodies at about its least squared distance are considered first.
            // When one of them touches the circle (or the best so far is nearer), every other
            // body of the group is clearly farther and is skipped unseen; otherwise all are
            // considered. The margin is wider than skipBeyond's, so a best found among the first
            // ends the group.
            auto visit = [&](std::size_t g) {
                Lanes squared[2];
                SquaredDistances(packed[g], centre, squared);
                const float least = Least(squared[0] < squared[1] ? squared[0] : squared[1]);
                if (least > skipBeyond) return;
                const float nearEnough = least * (1 + 1e-4f) + 1e-30f;
                VisitGroupWithin(g, squared, std::min(nearEnough, skipBeyond), consider);
                if (skipBeyond > nearEnough) VisitGroupWithin(g, squared, skipBeyond, consider);
            };
            // The group whose box is nearest most likely holds the answer: found first, it lets
            // the others be skipped by their boxes.
            const std::size_t first = GapsSquared(centre);
            if (GapOf(first) > limitSquared) return;
            visit(first);
            VisitGroupsWithin(limitSquared, [&](std::size_t g) {
                if (g != first && GapOf(g) <= limitSquared) visit(g);
            });
            return;
        }
        // Columns outward from the centre's (clamped into the grid), and in each column its
        // cells outward from the centre's row. Each way stops at the first column or cell beyond
        // the limit, since the gaps only grow from there: a centre beside the grid visits only
        // the few cells nearest it.
        const int cx = CellIndex(centre.x, origin.x, columns);
        const int cy = CellIndex(centre.y, origin.y, rows);
        auto visitColumn = [&](int x) {
            const float dx = Gap(centre.x, origin.x, x);
            const float dxSquared = dx * dx;
            if (dxSquared > limitSquared) return false;
            for (int y = cy; y >= 0; --y) {
                const float dy = Gap(centre.y, origin.y, y);
                if (dxSquared + dy * dy > limitSquared) break;
                VisitCell(x, y, consider);
            }
            for (int y = cy + 1; y < rows; ++y) {
                const float dy = Gap(centre.y, origin.y, y);
                if (dxSquared + dy * dy > limitSquared) break;
                VisitCell(x, y, consider);
            }
            return true;
        };
        for (int x = cx; x >= 0 && visitColumn(x); --x) {
        }
        for (int x = cx + 1; x < columns && visitColumn(x); ++x) {
        }
    }

    // Appends to `hits` every body of this layer whose shape overlaps the circle.
    void Overlapping(Vec2 centre, float radius, std::vector<Collider*>& hits) const {
        VisitNear(centre, radius, [&](const Entry& entry) {
            if (EntryOverlaps(entry, centre, radius)) hits.push_back(entry.body->collider);
        });
    }
    void Overlapping(Vec2 centre, float radius, std::vector<GridHit>& hits) const {
        VisitNear(centre, radius, [&](const Entry& entry) {
            if (EntryOverlaps(entry, centre, radius)) hits.push_back({entry.creation, entry.object});
        });
    }

    // Considers every body of this layer whose shape may reach into the circle (and some that
    // do not).
    template <typename Consider>
    void VisitNear(Vec2 centre, float radius, Consider consider) const {
        for (const PhysicsBody* body : outside) consider(EntryOf(*body));
        const float reach = radius + maxReach;
        // A reach that is not a number reaches nothing (and would pick no cell).
        if (columns == 0 || !(std::isfinite(centre.x) && std::isfinite(centre.y)) ||
            std::isnan(reach))
            return;
        if (!packed.empty()) {
            // One cell: its positions are screened by distance instead, with a margin for
            // rounding so that no body whose shape reaches into the circle is left out.
            const float limit = reach * (1 + 1e-5f) + Slack(centre);
            const float limitSquared = limit * limit;
            GapsSquared(centre);
            VisitGroupsWithin(limitSquared, [&](std::size_t g) {
                Lanes squared[2];
                SquaredDistances(packed[g], centre, squared);
                VisitGroupWithin(g, squared, limitSquared, consider);
            });
            return;
        }
        const int x0 = CellIndex(centre.x - reach, origin.x, columns);
        const int x1 = CellIndex(centre.x + reach, origin.x, columns);
        const int y0 = CellIndex(centre.y - reach, origin.y, rows);
        const int y1 = CellIndex(centre.y + reach, origin.y, rows);
        // A row's cells lie one after another in `entries`: cells x0 to x1 are one run.
        for (int y = y0; y <= y1; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * columns;
            const int end = cellStart[row + x1 + 1];
            for (int e = cellStart[row + x0]; e < end; ++e)
                consider(entries[static_cast<std::size_t>(e)]);
        }
    }

  private:
    // One cell holding every entry, sorted by x and packed for the searches.
    void Pack(Vec2 low, Vec2 high) {
        origin = low;
        cell = std::max({high.x - low.x, high.y - low.y, 1e-3f});
        columns = rows = 1;
        cellStart.assign({0, static_cast<int>(scratch.size())});
        // The last build's order (in previous_), sorted again: positions move little from one
        // build to the next, so an insertion sort makes few moves. Bodies new to the layer start
        // in front.
        kept_.assign(previous_.size(), nullptr);
        for (const auto& [unused, body] : scratch) {
            if (body->packedAt < previous_.size() && previous_[body->packedAt].body == body)
                kept_[body->packedAt] = body;
            else
                entries.push_back(EntryOf(*body));
        }
        for (const PhysicsBody* body : kept_)
            if (body) entries.push_back(EntryOf(*body));
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const Entry entry = entries[i];
            std::size_t at = i;
            for (; at > 0 && entry.position.x < entries[at - 1].position.x; --at)
                entries[at] = entries[at - 1];
            entries[at] = entry;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].body->packedAt = i;
        packed.resize((entries.size() + 7) / 8);
        bounds.resize((packed.size() + 3) / 4);
        for (Bounds& box : bounds)
            box = {Lanes{} + INFINITY, Lanes{} - INFINITY, Lanes{} + INFINITY, Lanes{} - INFINITY};
        for (std::size_t g = 0; g < packed.size(); ++g) {
            const std::size_t begin = 8 * g, end = std::min(begin + 8, entries.size());
            float x[8], y[8];
            std::fill(std::begin(x), std::end(x), INFINITY);
            std::fill(std::begin(y), std::end(y), INFINITY);
            float lowY = INFINITY, highY = -INFINITY;
            for (std::size_t i = begin; i < end; ++i) {
                x[i - begin] = entries[i].position.x;
                y[i - begin] = entries[i].position.y;
                lowY = std::min(lowY, y[i - begin]);
                highY = std::max(highY, y[i - begin]);
            }
            std::memcpy(&packed[g].x, x, sizeof x);
            std::memcpy(&packed[g].y, y, sizeof y);
            Bounds& box = bounds[g / 4];
            box.lowX[g % 4] = x[0];  // sorted by x
            box.highX[g % 4] = x[end - begin - 1];
            box.lowY[g % 4] = lowY;
            box.highY[g % 4] = highY;
        }
    }

    // The group's squared distances from `centre`, by block.
    static void SquaredDistances(const Group& group, Vec2 centre, Lanes (&squared)[2]) {
        for (std::size_t k = 0; k < 2; ++k) {
            const Lanes dx = group.x[k] - centre.x, dy = group.y[k] - centre.y;
            squared[k] = dx * dx + dy * dy;
        }
    }

    // Every group's squared distance from `centre` to its box, kept in `gaps_` for GapOf; returns
    // the first group with the least. Rounding never takes a group's gap above the squared
    // distance of any of its positions (both are the same sums of squares, the gap's of smaller
    // terms), so a group whose gap is beyond a limit has every position beyond it.
    std::size_t GapsSquared(Vec2 centre) const {
        Lanes least = Lanes{} + INFINITY;
        for (std::size_t j = 0; j < bounds.size(); ++j) {
            const Bounds& box = bounds[j];
            const Lanes zero{};
            Lanes dx = box.lowX - centre.x, dy = box.lowY - centre.y;
            const Lanes aboveX = centre.x - box.highX, aboveY = centre.y - box.highY;
            dx = dx > aboveX ? dx : aboveX;
            dy = dy > aboveY ? dy : aboveY;
            dx = dx > zero ? dx : zero;
            dy = dy > zero ? dy : zero;
            gaps_[j] = dx * dx + dy * dy;
            least = gaps_[j] < least ? gaps_[j] : least;
        }
        const std::uint32_t nearest =
            GroupsWhere([leastGap = Least(least)](Lanes gaps) { return gaps == leastGap; });
        return nearest != 0 ? static_cast<std::size_t>(std::countr_zero(nearest)) : 0;
    }

    // Bit g set for every group g whose gap (GapsSquared's) passes `test`, four at a time. The
    // bits fit: there are at most 24 groups. The last vector's spare lanes hold empty boxes, whose
    // infinite gap passes an infinite limit: their bits are cleared, as there is no group there.
    template <typename Test>
    std::uint32_t GroupsWhere(Test test) const {
        std::uint32_t groups = 0;
        for (std::size_t j = 0; j < bounds.size(); ++j) groups |= LaneBits(test(gaps_[j])) << 4 * j;
        return groups & ((std::uint32_t{1} << packed.size()) - 1);
    }

    float GapOf(std::size_t group) const { return gaps_[group / 4][group % 4]; }

    // Calls visit(g) for every group g whose gap (GapsSquared's) is at most `limit`.
    template <typename Visit>
    void VisitGroupsWithin(float limit, Visit visit) const {
        for (std::uint32_t groups = GroupsWhere([limit](Lanes gaps) { return gaps <= limit; });
             groups != 0; groups &= groups - 1)
            visit(static_cast<std::size_t>(std::countr_zero(groups)));
    }

    // Considers the group's entries whose squared distance (from `squared`) is at most `limit`.
    template <typename Consider>
    void VisitGroupWithin(std::size_t g, const Lanes (&squared)[2], float limit,
                          Consider& consider) const {
        unsigned bits = LaneBits(squared[0] <= limit) | LaneBits(squared[1] <= limit) << 4;
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t e = g * 8 + static_cast<std::size_t>(std::countr_zero(bits));
            if (e < entries.size()) consider(entries[e]);
        }
    }

    template <typename Consider>
    void VisitCell(int x, int y, Consider& consider) const {
        const std::size_t i = static_cast<std::size_t>(y) * columns + x;
        for (int e = cellStart[i]; e < cellStart[i + 1]; ++e) {
            consider(entries[static_cast<std::size_t>(e)]);
        }
    }

    // What rounding may take off a distance from `centre` to a position in the grid, and more.
    float Slack(Vec2 centre) const {
        return 1e-5f * (1 + std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(origin.x) +
                        std::fabs(origin.y) + cell * static_cast<float>(columns + rows));
    }

    // How far `p` lies from the band of cells `i` (of `cell` each, counted from `start`).
    float Gap(float p, float start, int i) const {
        const float low = start + static_cast<float>(i) * cell;
        const float high = start + static_cast<float>(i + 1) * cell;
        return std::max(std::max(low - p, p - high), 0.0f);
    }

    std::vector<int> fill_;
    std::vector<Entry> previous_;           // Pack's: the last build's entries
    std::vector<const PhysicsBody*> kept_;  // Pack's: bodies of the last build, by place
    // GapsSquared's, four groups to an element.
    mutable std::array<Lanes, (kMaxPacked + 31) / 32> gaps_;
    static_assert((kMaxPacked + 7) / 8 < 32, "GroupsWhere's bits hold every group, and its mask");
};

// A contact between a collider on a passive layer and one that is not, found from the grids.
struct PassivePair {
    std::uint64_t first, second;  // the colliders' creation indices, the earlier first
    Collider* a;                  // the earlier-made collider
    Collider* b;
    bool operator<(const PassivePair& o) const {
        return std::pair(first, second) < std::pair(o.first, o.second);
    }
    bool operator==(const PassivePair& o) const { return first == o.first && second == o.second; }
};

// Every collider off the passive layers is a dynamic body with one sensor fixture, in a world
// with no gravity and no sleeping: Box2D reports contacts only when a body is dynamic, and a body
// moved only by SetTransform would otherwise fall asleep and miss contacts. Sensors give begin
// events with no physical response; solid versus trigger is our own flag.
struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    b2World world{b2Vec2(0, 0)};
    // The colliders taking part, each at its collider's body_ (a removal moves the last one into
    // its place).
    std::vector<PhysicsBody> bodies;
    // Contacts that began during the step; Box2D is locked then, so they are reported after it.
    std::vector<std::pair<Collider*, Collider*>> began;
    // By layer, changes with every placement, addition, removal and change of layer on it (and
    // on every layer when the bodies move to a larger array): a layer's grid is rebuilt when its
    // version differs from what it was built from, so a shot fired or a collider moved on one
    // layer leaves the other layers' grids as they are.
    std::array<std::uint64_t, Layers::kCount> versions{};
    // The frame whose objects' layers the bodies last took (TakeLayers).
    std::uint64_t layersTaken = ~std::uint64_t{0};
    std::array<LayerGrid, Layers::kCount> grids;
    std::vector<std::pair<Collider*, Collider*>> reporting;  // the step's contacts, being reported
    // Bit b of touches[a]: colliders on layers a and b make contacts.
    std::array<std::uint32_t, Layers::kCount> touches;
    // Bit a: colliders on layer a are kept out of Box2D (SetLayerPassive).
    std::uint32_t passive = 0;
    // The colliders in Box2D whose layers touch a passive layer, as of the last Sync.
    std::vector<const PhysicsBody*> movers;
    // The passive contacts of the last step, sorted; the ones of this step, being found; the
    // ones that began this step, being reported.
    std::vector<PassivePair> passivePairs, passiveFound;
    std::vector<std::pair<Collider*, Collider*>> passiveBegan;

    void Changed(int layer) { ++versions[static_cast<std::size_t>(layer)]; }
    void ChangedAll() {
        for (std::uint64_t& version : versions) ++version;
    }

    // Takes the object's layer as the body's (for the grids and Box2D's filter).
    void TakeLayer(PhysicsBody& body) {
        const int layer = body.collider->gameObject().layer();
        if (layer == body.layer) return;
        Changed(body.layer);
        Changed(layer);
        body.layer = layer;
        // On a passive layer the body leaves Box2D at the next Sync.
        if (body.body && !LayerMask::Contains(passive, layer))
            Refilter(*body.body->GetFixtureList(), layer);
    }

    // Has every body take its object's layer, unless done this frame: the grids see a change of
    // layer from the next frame on, also in a frame without a physics step (game time standing
    // still).
    void TakeLayers() {
        if (layersTaken == Time::frameCount()) return;
        layersTaken = Time::frameCount();
        for (PhysicsBody& body : bodies) TakeLayer(body);
    }

    Impl() {
        touches.fill(LayerMask::kEverything);
        world.SetAllowSleeping(false);
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    // The layer is read from the fixture's filter data, which the broad phase has at hand, so a
    // pair of layers that do not touch is turned down without a look at the colliders.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        int layerA = a->GetFilterData().categoryBits, layerB = b->GetFilterData().categoryBits;
        return LayerMask::Contains(touches[static_cast<std::size_t>(layerA)], layerB) &&
               &ColliderOf(*a).gameObject() != &ColliderOf(*b).gameObject();
    }

    // The filter data of a collider on `layer`: only its layer, which ShouldCollide reads.
    static b2Filter FilterOf(int layer) {
        b2Filter filter;
        filter.categoryBits = static_cast<std::uint16_t>(layer);
        return filter;
    }

    // Has Box2D filter the fixture's contacts again at the next step and look for new ones (a
    // refilter alone does not make the step look for new pairs; a transform change does).
    static void Refilter(b2Fixture& fixture, int layer) {
        fixture.SetFilterData(FilterOf(layer));  // refilters
        b2Body& body = *fixture.GetBody();
        body.SetTransform(body.GetPosition(), body.GetAngle());
    }

    // Puts the collider into Box2D as a dynamic body at its placement.
    void Enter(PhysicsBody& body) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ToB2(body.placement.position);
        def.angle = body.placement.angle;
        def.gravityScale = 0;
        def.allowSleep = false;
        body.body = world.CreateBody(&def);

        b2CircleShape circle;
        b2PolygonShape box;
        b2Shape& shape = body.collider->shape() == Collider::Shape::Circle
                             ? static_cast<b2Shape&>(circle)
                             : static_cast<b2Shape&>(box);
        ShapeFromPlacement(body.placement, shape);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(body.collider);
        fixture.filter = FilterOf(body.layer);
        body.body->CreateFixture(&fixture);
        body.boxBehind = false;
    }

    void Leave(PhysicsBody& body) {
        world.DestroyBody(body.body);
        body.body = nullptr;
    }

    void BeginContact(b2Contact* contact) override {
        began.emplace_back(&ColliderOf(*contact->GetFixtureA()),
                           &ColliderOf(*contact->GetFixtureB()));
    }

    // Places every body whose object moved (or whose shape changed) since it was last placed, and
    // filters again the contacts of those whose object changed layer. A body whose layer touches
    // no layer in Box2D makes no contacts there whatever it is; it is kept static, so the step
    // does not solve it, and Box2D is told of its moves only when its tree is queried
    // (`forQuery`) or the layer may touch again, so a crowd on such layers costs the broad phase
    // nothing. A passive layer's bodies leave Box2D altogether (their contacts come from the
    // grids); the others that touch a passive layer are listed in `movers`: projectiles that
    // meet only passive crowds are such static movers.
    void Sync(bool forQuery) {
        movers.clear();
        layersTaken = Time::frameCount();
        for (PhysicsBody& body : bodies) {
            TakeLayer(body);
            const int layer = body.layer;
            const std::uint32_t touched = touches[static_cast<std::size_t>(layer)];
            const bool isPassive = LayerMask::Contains(passive, layer);
            if (isPassive && body.body) Leave(body);
            if (!isPassive && (touched & passive) != 0) movers.push_back(&body);
            // Units never turn: the angle is taken again only after a rotation.
            const Transform& transform = body.collider->transform();
            float angle = body.placement.angle;
            if (transform.turns() != body.turns) {
                angle = AngleOf(transform);
                body.turns = transform.turns();
            }
            const Placement now = PlacementOf(*body.collider, angle);
            const bool moved = now != body.placement;
            if (moved) {
                Place(body, now);
                body.boxBehind = true;
            }
            if (isPassive) continue;
            const bool touchesBox2D = (touched & ~passive) != 0;
            if (!body.body) {
                // One that can make no contact there enters only when a query needs it: shots
                // taken from a pool would otherwise all stay where they were made, and each new
                // one would be paired with every other.
                if (!touchesBox2D && !forQuery) continue;
                Enter(body);
            } else if (moved) {
                ShapeFromPlacement(now, *body.body->GetFixtureList()->GetShape());
            }
            b2Body& box = *body.body;
            const b2BodyType type = touchesBox2D ? b2_dynamicBody : b2_staticBody;
            if (box.GetType() != type) box.SetType(type);
            if (body.boxBehind && (forQuery || touchesBox2D)) {
                // Also refreshes the broad-phase bounds of a changed shape.
                box.SetTransform(ToB2(now.position), now.angle);
                body.boxBehind = false;
            }
        }
    }

    void Place(PhysicsBody& body, const Placement& placement) {
        // Most moves leave the shape as it was, and its reach with it (a square root or two).
        const Placement& was = body.placement;
        const bool reshaped = placement.localCentre != was.localCentre ||
                              placement.radius != was.radius || placement.halfSize != was.halfSize;
        body.placement = placement;
        if (reshaped) body.reach = ReachOf(*body.collider, placement);
        Changed(body.layer);
    }

    // The passive contacts that began this step, into `passiveBegan` in creation order: each
    // mover's bounds are looked up in the grids of the passive layers it touches, and the pairs
    // whose shapes overlap are compared with the last step's.
    template <typename GridOfLayer>
    void FindPassiveContacts(GridOfLayer gridOf) {
        passiveFound.clear();
        for (const PhysicsBody* mover : movers) {
            const Collider& moving = *mover->collider;
            const Placement& at = mover->placement;
            const float reach = mover->reach;
            const std::uint32_t layers = touches[static_cast<std::size_t>(mover->layer)] & passive;
            for (std::uint32_t rest = layers; rest != 0; rest &= rest - 1) {
                gridOf(std::countr_zero(rest))
                    .VisitNear(at.position, reach, [&](const LayerGrid::Entry& entry) {
                        const PhysicsBody* other = entry.body;
                        // Both sides are never on one object: an object has one layer.
                        if (!ShapesOverlap(moving, at, *other->collider, other->placement)) return;
                        Collider* a = mover->collider;
                        Collider* b = other->collider;
                        if (b->creationIndex() < a->creationIndex()) std::swap(a, b);
                        passiveFound.push_back({a->creationIndex(), b->creationIndex(), a, b});
                    });
            }
        }
        std::sort(passiveFound.begin(), passiveFound.end());
        passiveBegan.clear();
        auto last = passivePairs.begin();
        for (const PassivePair& pair : passiveFound) {
            while (last != passivePairs.end() && *last < pair) ++last;
            if (last == passivePairs.end() || !(*last == pair))
                passiveBegan.emplace_back(pair.a, pair.b);
        }
        passivePairs.swap(passiveFound);
    }

    // Forgets the passive contacts of a collider leaving the world.
    void ForgetPassive(const Collider& collider) {
        const std::uint64_t index = collider.creationIndex();
        std::erase_if(passivePairs, [index](const PassivePair& pair) {
            return pair.first == index || pair.second == index;
        });
    }
};

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& collider) {
    auto& bodies = impl_->bodies;
    const std::size_t capacity = bodies.capacity();
    PhysicsBody& body = bodies.emplace_back();
    if (bodies.capacity() != capacity) impl_->ChangedAll();  // the grids point into the old array
    body.collider = &collider;
    body.layer = collider.gameObject().layer();
    body.turns = collider.transform().turns();
    impl_->Place(body, PlacementOf(collider, AngleOf(body.collider->transform())));
    collider.body_ = bodies.size() - 1;
}

void PhysicsWorld::Remove(Collider& collider) {
    auto& bodies = impl_->bodies;
    const std::size_t index = collider.body_;
    PhysicsBody& body = bodies[index];
    if (body.body) impl_->Leave(body);
    impl_->ForgetPassive(collider);
    impl_->Changed(body.layer);
    collider.body_ = Collider::kNoBody;
    if (index + 1 != bodies.size()) {
        // The last body takes the place: its grid knows it where it was.
        body = bodies.back();
        body.collider->body_ = index;
        impl_->Changed(body.layer);
    }
    bodies.pop_back();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Physics || Time::deltaTime() <= 0) return;
    impl_->Sync(false);
    impl_->world.Step(Time::deltaTime(), 1, 1);
    impl_->FindPassiveContacts([this](int layer) -> const LayerGrid& { return GridOf(layer); });

    // Two buffers that keep their capacity from frame to frame.
    auto& batch = impl_->reporting;
    batch.swap(impl_->began);
    // Earlier-made collider first, pairs in creation order: reports do not depend on Box2D's order.
    for (auto& [a, b] : batch)
        if (b->creationIndex() < a->creationIndex()) std::swap(a, b);
    std::sort(batch.begin(), batch.end(), [](const auto& x, const auto& y) {
        return std::pair(x.first->creationIndex(), x.second->creationIndex()) <
               std::pair(y.first->creationIndex(), y.second->creationIndex());
    });

    // Reports may destroy, deactivate or disable anything (colliders are freed only at the end of
    // the frame, so the pointers stay valid); check before every call.
    auto report = [](Collider& receiver, Collider& other, bool trigger) {
        GameObject& object = receiver.gameObject();
        std::size_t count = object.components().size();  // components added now hear the next one
        for (std::size_t i = 0; i < count && Reportable(receiver); ++i) {
            Component& component = *object.components()[i];
            if (trigger)
                component.OnTriggerBegin(other);
            else
                component.OnCollisionBegin(other);
        }
    };
    auto reportAll = [&](const std::vector<std::pair<Collider*, Collider*>>& pairs) {
        for (auto [a, b] : pairs) {
            if (!Reportable(*a) || !Reportable(*b)) continue;
            bool trigger = a->isTrigger || b->isTrigger;
            report(*a, *b, trigger);
            report(*b, *a, trigger);
        }
    };
    reportAll(batch);
    batch.clear();
    // Reports may disable colliders, which edits passivePairs but not this list.
    reportAll(impl_->passiveBegan);
    impl_->passiveBegan.clear();
}

void PhysicsWorld::SetLayersTouch(int a, int b, bool touch) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
        Log::Error("Layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " cannot be paired: layers are 0 to 31");
        return;
    }
    if (LayersTouch(a, b) == touch) return;
    auto& touches = impl_->touches;
    auto row = [&](int layer) -> std::uint32_t& {
        return touches[static_cast<std::size_t>(layer)];
    };
    if (touch) {
        row(a) |= LayerMask::Of(b);
        row(b) |= LayerMask::Of(a);
    } else {
        row(a) &= ~LayerMask::Of(b);
        row(b) &= ~LayerMask::Of(a);
    }
    for (const PhysicsBody& body : impl_->bodies) {
        if (!body.body) continue;
        b2Fixture& fixture = *body.body->GetFixtureList();
        Impl::Refilter(fixture, fixture.GetFilterData().categoryBits);
    }
}

void PhysicsWorld::SetLayerPassive(int layer, bool passive) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::Error("Layer " + std::to_string(layer) +
                   " cannot be made passive: layers are 0 to 31");
        return;
    }
    if (passive)
        impl_->passive |= LayerMask::Of(layer);
    else
        impl_->passive &= ~LayerMask::Of(layer);
}

bool PhysicsWorld::LayersTouch(int a, int b) const {
    if (a < 0 || a >= Layers::kCount) return false;
    return LayerMask::Contains(impl_->touches[static_cast<std::size_t>(a)], b);
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius,
                                                      std::uint32_t layerMask) {
    radius = std::max(0.0f, radius);
    impl_->Sync(true);

    struct Candidates final : b2QueryCallback {
        std::vector<Collider*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            found.push_back(&ColliderOf(*fixture));
            return true;
        }
    } candidates;
    b2AABB bounds;
    bounds.lowerBound = {centre.x - radius, centre.y - radius};
    bounds.upperBound = {centre.x + radius, centre.y + radius};
    impl_->world.QueryAABB(&candidates, bounds);

    // The broad phase gives loose bounds; keep the colliders on the layers asked that really touch.
    std::vector<Collider*> hits;
    for (Collider* c : candidates.found) {
        const PhysicsBody& body = impl_->bodies[c->body_];
        if (LayerMask::Contains(layerMask, body.layer) &&
            Overlaps(*c, body.placement, centre, radius))
            hits.push_back(c);
    }
    // Passive layers are not in Box2D: their grids answer.
    for (std::uint32_t layers = layerMask & impl_->passive; layers != 0; layers &= layers - 1)
        GridOf(std::countr_zero(layers)).Overlapping(centre, radius, hits);
    std::sort(hits.begin(), hits.end(), [](const Collider* x, const Collider* y) {
        return x->creationIndex() < y->creationIndex();
    });
    return hits;
}

LayerGrid& PhysicsWorld::GridOf(int layer) {
    impl_->TakeLayers();
    LayerGrid& grid = impl_->grids[static_cast<std::size_t>(layer)];
    const std::uint64_t version = impl_->versions[static_cast<std::size_t>(layer)];
    if (grid.version != version) {
        grid.Build(impl_->bodies, layer);
        grid.version = version;
    }
    return grid;
}

Collider* PhysicsWorld::NearestInCircle(Vec2 centre, float radius, std::uint32_t layerMask) {
    radius = std::max(0.0f, radius);
    const PhysicsBody* best = nullptr;
    float bestDistance = INFINITY;
    for (std::uint32_t layers = layerMask; layers != 0; layers &= layers - 1)
        GridOf(std::countr_zero(layers)).Search(centre, radius, best, bestDistance);
    return best ? best->collider : nullptr;
}

void PhysicsWorld::OverlapCircleFromGrid(Vec2 centre, float radius, std::uint32_t layerMask,
                                         std::vector<GridHit>& hits) {
    radius = std::max(0.0f, radius);
    hits.clear();
    for (std::uint32_t layers = layerMask; layers != 0; layers &= layers - 1)
        GridOf(std::countr_zero(layers)).Overlapping(centre, radius, hits);
}

void Physics::OverlapCircleFromGrid(Scene& scene, Vec2 centre, float radius,
                                    std::uint32_t layerMask, std::vector<GridHit>& hits) {
    hits.clear();
    if (auto* world = scene.FindService<PhysicsWorld>())
        world->OverlapCircleFromGrid(centre, radius, layerMask, hits);
}

Collider* Physics::NearestInCircle(Scene& scene, Vec2 centre, float radius,
                                   std::uint32_t layerMask) {
    auto* world = scene.FindService<PhysicsWorld>();
    return world ? world->NearestInCircle(centre, radius, layerMask) : nullptr;
}

std::vector<Collider*> Physics::OverlapCircleAll(Scene& scene, Vec2 centre, float radius,
                                                 std::uint32_t layerMask) {
    auto* world = scene.FindService<PhysicsWorld>();
    if (!world) return {};
    return world->OverlapCircleAll(centre, radius, layerMask);
}

}  // namespace engine
