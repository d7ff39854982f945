# The whole-battle script on content that crowds a battle's end: a stream of strong archers fells
# the player's tower within a few frames of their first hit, every kill fills the power-up bar
# (whose only card pays tokens), and two passages lie in the hook's straight path, so a throw arms
# both. Copies the built content into the scratch folder, alters it there, and plays the script
# twice on it (RunTwice.cmake).
#   cmake -DDEEPCAST=<program> -DBUILT_CONTENT=<content folder> -DSCRIPT=<script>
#         -DWORK=<scratch folder> -P BattleOver.cmake
set(content "${WORK}/content")
file(REMOVE_RECURSE "${content}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${BUILT_CONTENT}/" DESTINATION "${content}")

file(READ "${content}/battle.json" battle)
string(JSON battle SET "${battle}" tower maxHealth 300)
string(JSON battle SET "${battle}" powerUpLevel "[1]")
file(WRITE "${content}/battle.json" "${battle}")

file(READ "${content}/waves.json" waves)
string(JSON waves SET "${waves}" waves 0 waveTower maxHealth 4000)
string(JSON waves SET "${waves}" waves 0 segments [=[[{"segmetDuration": 0.5, "segmentEnemys": [
    {"enemy": ["Skeleton Archer"], "enemyLevel": {"enemyName": "Skeleton Archer", "enemyLevel": 12},
     "enemyCount": 40}]}]]=])
file(WRITE "${content}/waves.json" "${waves}")

# The only power-up adds tokens: nothing lifts the tower out of reach.
file(READ "${content}/powerups.json" powerUps)
string(JSON tokens GET "${powerUps}" powerUps 5)
string(JSON powerUps SET "${powerUps}" powerUps "[${tokens}]")
file(WRITE "${content}/powerups.json" "${powerUps}")

file(READ "${content}/passages.json" passages)
string(JSON first GET "${passages}" passages 0)
string(JSON first SET "${first}" x 0)
string(JSON first SET "${first}" y -20)
string(JSON second SET "${first}" y -26)
string(JSON passages SET "${passages}" passages "[${first}, ${second}]")
file(WRITE "${content}/passages.json" "${passages}")

set(SCENE GAME)
set(CONTENT "${content}")
include("${CMAKE_CURRENT_LIST_DIR}/RunTwice.cmake")
