// The game's save records as the phone game declared them, for checking our .Gd reader and writer against mono's
// BinaryFormatter. Compiled by the tests with mcs into Assembly-CSharp.exe, so the library name inside the files is
// the same one the game wrote ("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null").
//
//   mono Assembly-CSharp.exe write DIR        writes the sample records (*.Gd) and their canonical text (*.txt)
//   mono Assembly-CSharp.exe read FILE        prints the canonical text of a record file
//   mono Assembly-CSharp.exe roundtrip IN OUT reads IN and writes what it read to OUT
//   mono Assembly-CSharp.exe bench N          times N serialisations and deserialisations of the fresh record
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public class PlayerCar {
  public int ID; public int UnlockPrice; public int UpgradePrice; public int UpgradeLevel;
  public float Speed; public float Acceleration; public float Control; public float N2O;
  public bool isLocked; public bool isFullyUpgraded;
}
[Serializable] public class PlayerEnvironment { public int ID; public int UnlockPrice; public bool isLocked; }
[Serializable] public class PlayerDataSerializeable {
  public int PlayerGold = 10000; public int PlayerCash = 100000; public int Rank = 1; public int xpoints = 0;
  public List<PlayerCar> CarsList; public List<int> StarsList; public List<PlayerEnvironment> envioronmentList;
  public int CurrentSelectedVehicle = 1; public int CurrentMode = 1; public int CurrentEnvironment = 1;
  public int SelectedControl = 0; public bool isSoundOn = true; public bool isPromoClicked = false;
  public int currentSelectLevel = 1; public bool isRateUSDone = false; public bool isNotFirstTime = false;
  public int LastUnlockedLevel = 1; public float BestTime = 500000f;
}
[Serializable] public class PromoDataSerializeableScript { public int Id; public string gameLink; public bool isPromoClicked; }
[Serializable] public class PromoDataSrialized { public List<PromoDataSerializeableScript> PromoListList; }

public static class SaveRecords {
  static PlayerCar Car(int id, int unlock, int upgrade, int level, float speed, float accel, float control, float n2o,
                       bool locked, bool full) {
    var c = new PlayerCar();
    c.ID = id; c.UnlockPrice = unlock; c.UpgradePrice = upgrade; c.UpgradeLevel = level;
    c.Speed = speed; c.Acceleration = accel; c.Control = control; c.N2O = n2o; c.isLocked = locked; c.isFullyUpgraded = full;
    return c;
  }
  static PlayerEnvironment Env(int id, int price, bool locked) {
    var e = new PlayerEnvironment(); e.ID = id; e.UnlockPrice = price; e.isLocked = locked; return e;
  }
  static PromoDataSerializeableScript Tile(int id, string link, bool clicked) {
    var t = new PromoDataSerializeableScript(); t.Id = id; t.gameLink = link; t.isPromoClicked = clicked; return t;
  }

  // The record a first start builds from the defaults: five cars, fifteen levels, three environments.
  public static PlayerDataSerializeable Fresh() {
    var d = new PlayerDataSerializeable();
    d.PlayerGold = 500; d.PlayerCash = 1000;
    d.CarsList = new List<PlayerCar>();
    d.StarsList = new List<int>();
    for (int i = 0; i < 15; i++) d.StarsList.Add(0);
    d.CarsList.Add(Car(1, 0, 500, 0, 0.45f, 0.40f, 0.55f, 0.30f, false, false));
    d.CarsList.Add(Car(2, 2500, 800, 0, 0.60f, 0.55f, 0.40f, 0.45f, true, false));
    d.CarsList.Add(Car(3, 5000, 1100, 0, 0.55f, 0.70f, 0.60f, 0.50f, true, false));
    d.CarsList.Add(Car(4, 9000, 1500, 0, 0.80f, 0.75f, 0.70f, 0.65f, true, false));
    d.CarsList.Add(Car(5, 15000, 2000, 0, 0.50f, 0.45f, 0.50f, 0.90f, true, false));
    d.envioronmentList = new List<PlayerEnvironment>();
    d.envioronmentList.Add(Env(1, 0, false));
    d.envioronmentList.Add(Env(2, 3000, true));
    d.envioronmentList.Add(Env(3, 6000, true));
    return d;
  }

  // Extremes the reader must survive: null and oversized lists, the int32 limits, odd floats.
  static PlayerDataSerializeable Edge() {
    var d = new PlayerDataSerializeable();
    d.PlayerGold = int.MinValue; d.PlayerCash = int.MaxValue; d.Rank = -1; d.xpoints = 2000000000;
    d.CarsList = null;
    d.StarsList = new List<int>(300);
    d.StarsList.Add(3); d.StarsList.Add(-2);
    d.envioronmentList = new List<PlayerEnvironment>(300);
    d.envioronmentList.Add(Env(-4, int.MaxValue, false));
    d.CurrentSelectedVehicle = 0; d.CurrentMode = -100; d.SelectedControl = 7;
    d.isSoundOn = false; d.isPromoClicked = true; d.isRateUSDone = true; d.isNotFirstTime = true;
    d.currentSelectLevel = 15; d.LastUnlockedLevel = int.MaxValue; d.BestTime = float.MaxValue;
    return d;
  }

  static PlayerDataSerializeable OddFloats() {
    var d = Fresh();
    d.CarsList.Add(Car(6, -1, -2, -3, float.NaN, -0.0f, float.Epsilon, float.NegativeInfinity, true, true));
    d.CarsList.Add(Car(7, 0, 0, 99, float.PositiveInfinity, 1e-30f, -123456.789f, 3.4028235e38f, false, true));
    d.BestTime = -0.0f;
    return d;
  }

  static PromoDataSrialized Promo() {
    var p = new PromoDataSrialized();
    p.PromoListList = new List<PromoDataSerializeableScript>();
    string store = "https://play.google.com/store/apps/details?id=com.example.vaulter";
    p.PromoListList.Add(Tile(1, store, false));
    p.PromoListList.Add(Tile(2, store, true));   // the same text twice: written once, then referenced
    p.PromoListList.Add(Tile(3, null, false));
    p.PromoListList.Add(Tile(4, "", false));
    p.PromoListList.Add(Tile(-5, "https://例子.测试/游戏?名=é&车=🚗", true));
    return p;
  }

  static PromoDataSrialized PromoNull() { return new PromoDataSrialized(); }

  // ----- canonical text: every member with its declared type, lists with count, capacity and version -----

  static string Hex(string s) {
    var sb = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }

  static string ShortName(Type t) { return t.Name; }

  static void Dump(StringBuilder sb, string path, string type, object v) {
    sb.Append(path).Append(':').Append(type).Append('=');
    if (v == null) { sb.Append("null\n"); return; }
    if (v is int) { sb.Append(((int)v).ToString(CultureInfo.InvariantCulture)).Append('\n'); return; }
    if (v is bool) { sb.Append((bool)v ? "true" : "false").Append('\n'); return; }
    if (v is float) {
      sb.Append("0x").Append(BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("x8")).Append('\n');
      return;
    }
    if (v is string) { sb.Append('"').Append(Hex((string)v)).Append("\"\n"); return; }
    Type t = v.GetType();
    if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>)) {
      var list = (IList)v;
      int cap = (int)t.GetProperty("Capacity").GetValue(v, null);
      int ver = (int)t.GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(v);
      sb.Append("list count=").Append(list.Count).Append(" capacity=").Append(cap).Append(" version=").Append(ver).Append('\n');
      string elem = ShortName(t.GetGenericArguments()[0]);
      for (int i = 0; i < list.Count; i++) Dump(sb, path + "[" + i + "]", elem, list[i]);
      return;
    }
    sb.Append("object ").Append(t.Name).Append('\n');
    foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.Instance))
      Dump(sb, path + "." + f.Name, ShortName(f.FieldType), f.GetValue(v));
  }

  static string Canonical(object root) {
    var sb = new StringBuilder();
    Dump(sb, "root", root.GetType().Name, root);
    return sb.ToString();
  }

  static void Save(string path, object o) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, o);
    File.WriteAllText(Path.ChangeExtension(path, ".txt"), Canonical(o), new UTF8Encoding(false));
  }

  static object Load(string path) {
    using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
  }

  public static int Main(string[] args) {
    Console.OutputEncoding = new UTF8Encoding(false);
    if (args.Length == 2 && args[0] == "write") {
      Save(Path.Combine(args[1], "save_fresh.Gd"), Fresh());
      Save(Path.Combine(args[1], "save_edge.Gd"), Edge());
      Save(Path.Combine(args[1], "save_floats.Gd"), OddFloats());
      Save(Path.Combine(args[1], "promo.Gd"), Promo());
      Save(Path.Combine(args[1], "promo_null.Gd"), PromoNull());
      return 0;
    }
    if (args.Length == 2 && args[0] == "read") {
      Console.Write(Canonical(Load(args[1])));
      return 0;
    }
    if (args.Length == 3 && args[0] == "roundtrip") {
      object o = Load(args[1]);
      using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, o);
      return 0;
    }
    if (args.Length == 2 && args[0] == "bench") {
      int n = int.Parse(args[1], CultureInfo.InvariantCulture);
      var bf = new BinaryFormatter();
      var fresh = Fresh();
      var ms = new MemoryStream();
      for (int i = 0; i < n / 10 + 1; i++) { ms.SetLength(0); bf.Serialize(ms, fresh); ms.Position = 0; bf.Deserialize(ms); }
      var sw = Stopwatch.StartNew();
      for (int i = 0; i < n; i++) { ms.SetLength(0); bf.Serialize(ms, fresh); }
      double save = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
      byte[] bytes = ms.ToArray();
      sw.Restart();
      for (int i = 0; i < n; i++) bf.Deserialize(new MemoryStream(bytes));
      double load = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
      Console.WriteLine("save_us=" + save.ToString("R", CultureInfo.InvariantCulture) +
                        " load_us=" + load.ToString("R", CultureInfo.InvariantCulture));
      return 0;
    }
    Console.Error.WriteLine("usage: write DIR | read FILE | roundtrip IN OUT | bench N");
    return 2;
  }
}
