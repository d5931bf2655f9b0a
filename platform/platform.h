#pragma once
// Our stand-ins for the Windows pieces the programs were written against, on top of Qt:
//  - application.h      asking the application to end, before or inside its message loop
//  - paths.h            the program folder and the resolver of Windows relative paths
//  - window_messages.h  PostMessage to a window, as a posted QEvent
//  - instance_guard.h   one running instance per program folder
//  - file_version.h     the executables' file version
//  - message_dialogs.h  modal message dialogs, with scripted answers for tests
//  - file_dialogs.h     the open and save file dialogs, with scripted names for tests
//  - url_cache.h        the internet cache: a folder of downloaded URLs, entries removable by URL
//  - http_download.h    the client's one network access manager and its asynchronous downloads
//  - registry.h         the registry, kept in the program folder's files\registry.ini
//  - metafile.h         reading pictures, EMF ones among them
//  - program_names.h    the names of the two programs
//  - web_view.h         the embedded web browser (its own target, platform_web)
#include "platform/application.h"
#include "platform/file_dialogs.h"
#include "platform/file_version.h"
#include "platform/http_download.h"
#include "platform/instance_guard.h"
#include "platform/metafile.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/program_names.h"
#include "platform/registry.h"
#include "platform/url_cache.h"
#include "platform/window_messages.h"
