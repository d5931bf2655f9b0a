#include "client/net/mid_client.h"

// Placeholder so the tree builds; the worker thread replaces it.
struct TmidClient::Impl {};
int LineFramer::Feed(const char*, qsizetype, QByteArray&) { return 0; }
void LineFramer::Reset() {}
TmidClient::TmidClient(QObject*, int kind) : kind_(kind), d_(std::make_unique<Impl>()) {}
TmidClient::~TmidClient() = default;
void TmidClient::SetLineMode(bool) {}
QString TmidClient::GetHost() const { return {}; }
void TmidClient::SetHost(const QString&) {}
void TmidClient::SetPort(int) {}
int TmidClient::GetPort() const { return 0; }
void TmidClient::Connect(bool) {}
void TmidClient::Disconnect(bool) {}
bool TmidClient::GetConnected() { return false; }
void TmidClient::SetConnected(bool) {}
void TmidClient::Send(const QByteArray&) {}
void TmidClient::SendLine(const QByteArray&) {}
QByteArray TmidClient::TakeReceived() { return {}; }
void TmidClient::Lock() {}
void TmidClient::Unlock() {}
void TmidClient::Terminate() {}
bool TmidClient::Terminated() const { return true; }
quint8 TmidClient::State() const { return 0; }
