// A file outside every room: the rooms check must refuse it.
#pragma once
