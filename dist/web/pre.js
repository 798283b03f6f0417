// The page's start-up, run before the program: the record's folder on the browser's own store (IDBFS),
// loaded before main runs, so the main window's creation handler reads the record kept there.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const data = "/home/web_user/.local/share";
  ENV.XDG_DATA_HOME = data;
  FS.mkdirTree(data);
  FS.mount(IDBFS, {}, data);
  addRunDependency("brimto-store");
  FS.syncfs(true, (error) => {
    // A store that cannot be read (storage turned off) leaves the folder empty: the game starts afresh.
    if (error) err("brimto: the browser's store could not be read: " + error);
    removeRunDependency("brimto-store");
  });
});
