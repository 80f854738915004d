// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/DataStore.h"

#include <algorithm>

DataStore::DataStore()
    : m_data(std::make_unique<Module1>())
{
}

DataStore::~DataStore() = default;

bool DataStore::addValues(const double* values, std::int64_t count)
{
    const std::int64_t first = m_data->gCount + 1;
    if (!m_data->addValues(values, count)) return false;
    if (count > 0) emit valuesAdded(first, count);
    return true;
}

bool DataStore::addValue(double value)
{
    return addValues(&value, 1);
}

bool DataStore::removeValue(std::int64_t position)
{
    if (!m_data->removeValue(position)) return false;
    emit valueRemoved(position);
    return true;
}

bool DataStore::storeGroup(std::string_view name)
{
    const std::int64_t g = m_data->gGroupNumber;
    if (!m_data->storeGroup(name)) return false;
    emit groupStored(g);
    return true;
}

bool DataStore::storeTestResult(std::int64_t group1, std::int64_t group2, double t, double level,
                                double df)
{
    if (!m_data->storeTestResult(group1, group2, t, level, df)) return false;
    emit testStored(m_data->gTestCount);
    return true;
}

bool DataStore::setGroupName(std::int64_t g, std::string_view name)
{
    if (!m_data->isStoredGroup(g)) return false;
    const std::string before = m_data->gGroupName[g];
    m_data->setGroupName(g, name);
    if (m_data->gGroupName[g] != before) emit groupNameChanged(g);
    return true;
}

void DataStore::setDataFlag(std::int64_t mode)
{
    if (m_data->gDataFlag == mode) return;
    m_data->gDataFlag = mode;
    emit entryModeChanged(mode);
}

void DataStore::setStartValues()
{
    const std::int64_t mode = m_data->gDataFlag;
    m_data->setStartValues();
    if (mode != m_data->gDataFlag) emit entryModeChanged(m_data->gDataFlag);
}

void DataStore::restore(const Module1& data)
{
    const std::int64_t mode = m_data->gDataFlag;
    *m_data = data;
    m_data->gDataFlag = mode;
    emit restored();
}

bool DataStore::deleteGroups(const std::vector<std::int64_t>& groups)
{
    std::vector<std::int64_t> deleted;
    for (const std::int64_t g : groups)
        if (m_data->isStoredGroup(g)) deleted.push_back(g);
    if (deleted.empty()) return false;
    m_data->deleteGroups(deleted.data(), static_cast<std::int64_t>(deleted.size()));
    emit groupsDeleted(deleted);
    return true;
}

bool DataStore::deleteTests(const std::vector<std::int64_t>& tests)
{
    std::vector<std::int64_t> deleted;
    for (const std::int64_t k : tests)
        if (m_data->isStoredTest(k) &&
            std::find(deleted.begin(), deleted.end(), k) == deleted.end())
            deleted.push_back(k);
    if (deleted.empty()) return false;
    m_data->deleteTests(deleted.data(), static_cast<std::int64_t>(deleted.size()));
    emit testsDeleted(deleted);
    return true;
}

void DataStore::newSession()
{
    const auto fresh = std::make_unique<Module1>();
    restore(*fresh);
}
