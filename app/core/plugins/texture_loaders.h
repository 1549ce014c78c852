// The texture loaders of the plug-ins, installed into the engine's texture set.
#pragma once

class CPluginManager;
class tTextureSet;

// Registers the LoadTexture of every plug-in that offers textures under its
// extension list, in record order.  Each call loads the plug-in around the
// use (a dynamic plug-in is loaded anew and its entry looked up again), with
// pluginInstance set to its module.  The manager must outlive the entries:
// clear the set's loaders before it goes.  Returns the number installed.
int InstallTextureLoaders(CPluginManager& plugins, tTextureSet& textures);
