#include "engine/app/two_d_classes.h"

#include <iterator>

#include "engine/app/classified_catalogue.h"
#include "engine/app/interface_style.h"
#include "engine/app/library/library_class.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/exif_object.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/kernel_types.h"

namespace {

constexpr ClassUnitSource kEngine = ClassUnitSource::kEngine;
constexpr ClassUnitSource kModule = ClassUnitSource::kModule;
constexpr ClassUnitSource kOtherLevel = ClassUnitSource::kOtherLevel;

// The filters, then their listed classes filed in the catalogue.
void InitializeAndFileImageModifierClasses() {
  InitializeImageModifierClasses();
  for (const std::string& name : ListedImageFilterClasses())
    if (ObjType* type = RegisteredType(name.c_str()); type && type->IsClass())
      RegisterClassifiedClass(static_cast<ObjClass*>(type));
}

// A unit finds its base class and the types of its attributes by name, so
// a provider comes first: "Frame" before the frames, "DropList" before the
// pickers, "ButtonText" before the value inputs' toggle buttons,
// "StringIcon" before the pickers' list entries.
constexpr ClassUnit kUnits[] = {
    {"InitializeVectorClasses", kModule},
    {"InitializeKPAnimationClasses", kModule},
    {"InitializeTransitionClasses", kModule},
    {"InitializeCursorClasses", kEngine, InitializeCursorClasses, "platform"},
    {"InitializePlayStationClasses", kModule},
    {"InitializeMovieClasses", kModule},
    // Made with the bitmaps already: the interface style's pictures are
    // images, and the application class answers interface styles.
    {"InitializeImageObjectClasses", kEngine, InitializeImageObjectClasses, "platform"},
    {"InitializeLabelClasses", kModule},
    {"InitializeImageModifierBaseClass", kEngine, InitializeImageModifierBaseClass, "platform"},
    {"InitializeExifClass", kEngine, InitializeExifClass, "platform"},
    {"InitializeButtonClasses", kModule},
    {"InitializeFrameClasses", kModule},
    {"InitializeIconClasses", kModule},
    {"InitializeScaleClasses", kModule},
    {"InitializeTextInputClasses", kModule},
    {"InitializeHyperTextClasses", kModule},
    {"InitializeSashClasses", kModule},
    {"InitializeThumbSpecClasses", kOtherLevel},
    {"InitializeFileLoaderClasses", kOtherLevel},
    {"Initialize3DClasses", kModule},
    {"InitializeExtrusionClasses", kModule},
    {"InitializeTransition3DClasses", kModule},
    {"InitializeScene3DClasses", kModule},
    {"InitializeImageWrapperClasses", kOtherLevel},
    {"InitializeParticleClasses", kModule},
    {"InitializeGroupClasses", kModule},
    {"InitializeTextFlowClasses", kModule},
    {"InitializeAnimationClasses", kModule},
    {"InitializeHeaderClasses", kModule},
    {"InitializeTableClasses", kModule},
    // Made with the application classes already, whose class answers one.
    {"InitializeInterfaceStyleClasses", kEngine, InitializeInterfaceStyleClasses, "app"},
    {"InitializeWorkspaceConfigTypes", kModule},
    {"InitializeCaptionClasses", kModule},
    {"InitializeDockingClasses", kModule},
    {"InitializeMenuClasses", kModule},
    {"InitializeDropListClass", kModule},
    {"InitializeFormClasses", kModule},
    {"InitializeTabbedFrameClasses", kModule},
    {"InitializeUpDownInputClasses", kModule},
    {"InitializeTextEditorClasses", kModule},
    {"InitializeFileDialogueClasses", kOtherLevel},
    {"InitializeValueInputClasses", kModule},
    {"InitializeColorDialogueClasses", kModule},
    {"InitializePickerClasses", kModule},
    {"InitializeThumbViewerClasses", kOtherLevel},
    {"InitializeBranchSystemClasses", kModule},
    {"InitializeBookClasses", kModule},
    {"InitializeImageModifierClasses", kEngine, InitializeAndFileImageModifierClasses, "platform"},
    // Made at the start of this level already: the vector natives take its
    // matrix types.
    {"InitializeStandardLibraryClass", kEngine, InitializeStandardLibraryClass, "app"},
};
static_assert(std::size(kUnits) == 49);

}  // namespace

std::span<const ClassUnit> TwoDClassUnits() { return kUnits; }

void Initialize2DClasses() {
  for (const ClassUnit& unit : kUnits) {
    if (unit.source == kEngine) {
      const ClassOrigin origin(unit.layer);
      unit.registration();
    } else if (unit.source == kModule) {
      RunRegisteredClassUnit(unit.routine);
    }
  }
}
