#pragma once

namespace engine {
class Scene;
}

// TutorialArea.cpp, built after the menu: the first run's tutorial, four cards over the lane on
// the menu's battle page, above PLAY and clear of it. Three explain the hook, the tokens and how a
// battle is won, each with a NEXT button; the last, which takes no pointer, sends the player to
// PLAY.
void BuildTutorial(engine::Scene& scene);
