/*
 * Defines the shared DataModule1 pointer, null until assigned, and names the object.
 */
#include "client/lobby/data_module.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule1"));
}
