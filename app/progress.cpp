/*
 * Passes each read and write straight to the engine's store under the entry's key, keeping no copy
 * here.
 */
#include "app/progress.h"

#include "engine/data/store.h"
#include "engine/runtime/engine.h"

namespace game {

int StoredInt::get() const { return eng::engine().store().getInt(key_, default_); }

void StoredInt::set(int value) const { eng::engine().store().setInt(key_, value); }

}  // namespace game
