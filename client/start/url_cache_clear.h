#pragma once
#include <QString>
#include <QStringList>

// Deletes the cache entries whose source URL contains fragment (plain, case-sensitive) and
// returns the report text of that deletion.
QString Clear_Url_Cache(const QString& fragment);

// The fragments the entry point clears at every start, in their order.
QStringList Start_Cache_Fragments();

// Clears every start fragment and saves the joined report to "ListaErroresDeletecache.txt" in the
// current folder.
void Clear_Start_Caches();
