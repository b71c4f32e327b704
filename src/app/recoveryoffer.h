#pragma once

namespace quelt {

class EditorHost;
class Prompts;
class RecoveryStore;

// At start-up: the copies of unsaved documents that earlier programs left behind are
// offered in one box. Restored, they open in editor windows as unsaved text, the last
// of them active; declined, they are set aside for a week.
void offerKeptDocuments(EditorHost &host, RecoveryStore &store, Prompts &prompts);

} // namespace quelt
