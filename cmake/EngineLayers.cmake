# The engine's layers, lowest first. Each is a static library built from its folders
# under engine/ and may use only the layers it names in USES (and, through them, what
# those use); nothing may reach up. docs/engine.md draws the same graph. This file is
# read by the build (CMakeLists.txt) and by the include check (cmake/CheckLayers.cmake),
# so the two cannot drift.
#
#   base      engine/base      header-only helpers (the slot map); uses nothing
#   platform  engine/platform  logs, stores, files, input, clocks' sources
#   core      object loop reflect  objects, scenes, the runtime, routines, the registry
#   events    engine/events    UI events with persistent listeners
#   assets    engine/assets    the asset database, templates, scenes
#   physics   anim   audio     beside each other, above assets
#   render    engine/render    cameras, meshes, sprites, fonts, the backends
#   vcam      engine/vcam      virtual cameras; the brain sets the camera's lens
#   ui        engine/ui        canvases and widgets, drawn as render's overlay
#   demo      engine/demo      the engine's own demo scene
#   setup     engine/setup     registers every type, gives a run its parts and modules
set(PALVO_ENGINE_LAYERS base platform core events assets physics anim audio render vcam ui demo setup)

set(PALVO_LAYER_base_DIRS base)
set(PALVO_LAYER_base_USES "")
set(PALVO_LAYER_platform_DIRS platform)
set(PALVO_LAYER_platform_USES base)
set(PALVO_LAYER_core_DIRS object loop reflect)
set(PALVO_LAYER_core_USES platform)
set(PALVO_LAYER_events_DIRS events)
set(PALVO_LAYER_events_USES core)
set(PALVO_LAYER_assets_DIRS assets)
set(PALVO_LAYER_assets_USES core)
set(PALVO_LAYER_physics_DIRS physics)
set(PALVO_LAYER_physics_USES assets)
set(PALVO_LAYER_anim_DIRS anim)
set(PALVO_LAYER_anim_USES assets)
set(PALVO_LAYER_audio_DIRS audio)
set(PALVO_LAYER_audio_USES assets)
set(PALVO_LAYER_render_DIRS render)
set(PALVO_LAYER_render_USES assets)
set(PALVO_LAYER_vcam_DIRS vcam)
set(PALVO_LAYER_vcam_USES render)
set(PALVO_LAYER_ui_DIRS ui)
set(PALVO_LAYER_ui_USES render events)
set(PALVO_LAYER_demo_DIRS demo)
set(PALVO_LAYER_demo_USES ui physics)
set(PALVO_LAYER_setup_DIRS setup)
set(PALVO_LAYER_setup_USES demo anim audio vcam)

# PALVO_LAYER_<name>_REACH: every layer <name> may include, itself first.
foreach(layer IN LISTS PALVO_ENGINE_LAYERS)
  set(reach ${layer})
  foreach(used IN LISTS PALVO_LAYER_${layer}_USES)
    if(NOT DEFINED PALVO_LAYER_${used}_REACH)
      message(FATAL_ERROR "engine layer ${layer} uses ${used}, which is not below it")
    endif()
    list(APPEND reach ${PALVO_LAYER_${used}_REACH})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(PALVO_LAYER_${layer}_REACH ${reach})
endforeach()
