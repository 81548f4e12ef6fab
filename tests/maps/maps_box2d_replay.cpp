// Replays the flights of a level's tour, as the maps checker found them, in Box2D with the play
// scene's world: one static 1 m box per ground tile, the hero a fixed-rotation bullet circle of
// 0.73125 m, steps of 0.0333 s with 8 velocity and 3 position iterations, the horizontal speed
// set after every step. Each flight must come to stand where the checker says it does.
//
//     maps_box2d_replay MAP.tmx FLIGHTS      FLIGHTS: lines of `check_maps.py --flights`

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/tmx.h"

namespace {

constexpr float kPointsPerMetre = 40;
constexpr float kRadius = 29.25f / kPointsPerMetre;
constexpr int kMaxSteps = 600;
// Where a flight lands may differ from the checker's by the step of walking that the contact
// test lags behind, and by Box2D's contact slop.
constexpr float kToleranceX = 6, kToleranceY = 1;

struct Flight {
    float x, y, vx, vy;       // points, points a second
    int hold, stop;           // physics steps; -1 for none
    float endX, endTop;       // where the hero comes to stand: centre x, top of the ground
};

void addGround(b2World& world, const eng::TmxLayer& roads) {
    for (int column = 0; column < roads.width; ++column)
        for (int row = 0; row < roads.height; ++row) {
            if (roads.gid(column, row) == 0) continue;
            b2BodyDef def;
            def.position.Set(column + 0.5f, roads.height - 1 - row + 0.5f);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1;
            fixture.friction = 0;
            body->CreateFixture(&fixture);
        }
}

b2Body* addHero(b2World& world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    def.fixedRotation = true;
    b2Body* hero = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 0.5f;
    fixture.friction = 1;
    hero->CreateFixture(&fixture);
    return hero;
}

// Whether the hero touches ground below it. Box2D updates contacts at the start of a step, so
// this tells the state one step late.
bool onGround(b2Body* hero) {
    for (b2ContactEdge* edge = hero->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // The normal points from fixture A to fixture B.
        const float up = contact->GetFixtureB()->GetBody() == hero ? manifold.normal.y : -manifold.normal.y;
        if (up > 0.7f) return true;
    }
    return false;
}

// Flies one flight; returns false with a message when it does not end where it should.
bool replay(b2World& world, b2Body* hero, const Flight& f, std::string& why) {
    hero->SetTransform(b2Vec2(f.x / kPointsPerMetre, f.y / kPointsPerMetre), 0);
    float vx = f.vx / kPointsPerMetre;
    hero->SetLinearVelocity(b2Vec2(vx, f.vy / kPointsPerMetre));
    hero->SetAwake(true);
    bool airborne = false;
    for (int step = 1; step <= kMaxSteps; ++step) {
        world.Step(0.0333f, 8, 3);
        const b2Vec2 v = hero->GetLinearVelocity();
        const b2Vec2 p = hero->GetPosition();
        if (p.y <= 0) {
            why = "fell out of the level";
            return false;
        }
        if (step == f.stop) {                   // a question box stops the hero
            vx = 0;
            hero->SetLinearVelocity(b2Vec2(0, 0));
            continue;
        }
        if (f.hold >= 0 && step >= f.hold) vx = 0;   // the walk button is released
        const bool ground = onGround(hero);
        airborne = airborne || !ground;
        if (airborne && ground) vx = 0;              // landed: the player lets go of the button
        if (airborne && ground && std::fabs(v.y) < 0.05f) {   // stands still on the ground
            const float x = p.x * kPointsPerMetre, y = p.y * kPointsPerMetre;
            const float wantY = f.endTop + kRadius * kPointsPerMetre;
            if (std::fabs(x - f.endX) <= kToleranceX && std::fabs(y - wantY) <= kToleranceY) return true;
            char text[160];
            std::snprintf(text, sizeof text, "stood at (%.1f, %.1f), the checker says (%.1f, %.1f)", x, y,
                          f.endX, wantY);
            why = text;
            return false;
        }
        hero->SetLinearVelocity(b2Vec2(vx, v.y));
    }
    why = "never came to stand";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: maps_box2d_replay MAP.tmx FLIGHTS\n");
        return 2;
    }
    std::ifstream mapFile(argv[1], std::ios::binary);
    std::stringstream xml;
    xml << mapFile.rdbuf();
    eng::TmxMap map;
    eng::TmxError err;
    if (!eng::parseTmx(xml.str(), argv[1], map, err) || !map.layer("roads")) {
        std::fprintf(stderr, "%s\n", err.text().c_str());
        return 1;
    }
    b2World world(b2Vec2(0, -10));
    world.SetAllowSleeping(true);
    world.SetContinuousPhysics(true);
    addGround(world, *map.layer("roads"));
    b2Body* hero = addHero(world);

    std::ifstream in(argv[2]);
    Flight f;
    int count = 0, failed = 0;
    while (in >> f.x >> f.y >> f.vx >> f.vy >> f.hold >> f.stop >> f.endX >> f.endTop) {
        ++count;
        std::string why;
        if (!replay(world, hero, f, why)) {
            ++failed;
            std::printf("flight %d from (%.1f, %.1f) with (%.1f, %.1f), hold %d, stop %d: %s\n", count, f.x, f.y,
                        f.vx, f.vy, f.hold, f.stop, why.c_str());
        }
    }
    std::printf("%s: %d flights replayed in Box2D, %d differ\n", argv[1], count, failed);
    return count == 0 || failed ? 1 : 0;
}
