// The page's state: both copies of the settings, the loaded account, the model list, the two
// banners and the one save (or account test) that may run at a time.
import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type Dispatch,
  type SetStateAction,
} from 'react';
import { errorMessage } from '@/lib/errorMessage';
import { fetchModels } from '@/api/resources/models';
import {
  changedSettings,
  fetchSettings,
  saveSettings,
  type AppSettings as Settings,
  type MailAccount as Account,
} from '@/api/resources/settings';
import { afterSave } from './settingsCopies';

export type Busy = 'settings' | 'account' | 'account-test' | null;

export interface Banners {
  success: string | null;
  error: string | null;
}

export interface SettingsPageState {
  loaded: boolean;
  working: Settings | null;
  saved: Settings | null;
  account: Account | null;
  /** Raised when the settings have been read, so the account form starts from them. */
  loadCount: number;
  models: string[];
  modelsError: string | null;
  banners: Banners;
  busy: Busy;
  edit: (key: string, value: unknown) => void;
  /** The shared save: only the keys that differ from the saved copy are sent. */
  save: (overrides?: Settings) => Promise<boolean>;
  /** The menu order's save: the whole working copy with the new order. */
  saveWhole: (overrides: Settings) => Promise<Settings | null>;
  /** Runs the account save or test under the one-at-a-time rule. */
  runExclusive: <T>(kind: 'account' | 'account-test', work: () => Promise<T>) => Promise<T | null>;
  setAccount: (account: Account | null) => void;
  setBanners: Dispatch<SetStateAction<Banners>>;
}

export function useSettingsPage(): SettingsPageState {
  const [saved, setSaved] = useState<Settings | null>(null);
  const [working, setWorking] = useState<Settings | null>(null);
  const [account, setAccount] = useState<Account | null>(null);
  const [loadCount, setLoadCount] = useState(0);
  const [models, setModels] = useState<string[]>([]);
  const [modelsError, setModelsError] = useState<string | null>(null);
  const [banners, setBanners] = useState<Banners>({ success: null, error: null });
  const [busy, setBusy] = useState<Busy>(null);
  // Saves read the copies as they are when they start and when they end, not as of the
  // render that created the callback.
  const workingRef = useRef<Settings | null>(null);
  const savedRef = useRef<Settings | null>(null);
  const busyRef = useRef<Busy>(null);

  const setWorkingCopy = useCallback((next: (current: Settings | null) => Settings | null) => {
    const value = next(workingRef.current);
    workingRef.current = value;
    setWorking(value);
  }, []);
  const setSavedCopy = useCallback((value: Settings) => {
    savedRef.current = value;
    setSaved(value);
  }, []);

  useEffect(() => {
    let alive = true;
    fetchSettings()
      .then((answer) => {
        if (!alive) return;
        setSavedCopy(answer.settings);
        setWorkingCopy(() => answer.settings);
        setAccount(answer.account);
        setLoadCount((n) => n + 1);
      })
      .catch((failure: unknown) => {
        if (alive) setBanners({ success: null, error: errorMessage(failure) });
      });
    fetchModels()
      .then((list) => {
        if (alive) setModels(list.map((model) => model.name));
      })
      .catch((failure: unknown) => {
        if (alive) setModelsError(errorMessage(failure));
      });
    return () => {
      alive = false;
    };
  }, [setSavedCopy, setWorkingCopy]);

  const claim = (kind: Exclude<Busy, null>) => {
    if (busyRef.current) return false;
    busyRef.current = kind;
    setBusy(kind);
    return true;
  };
  const release = () => {
    busyRef.current = null;
    setBusy(null);
  };

  const edit = useCallback(
    (key: string, value: unknown) => {
      setWorkingCopy((current) => (current ? { ...current, [key]: value } : current));
    },
    [setWorkingCopy],
  );

  const save = useCallback(
    async (overrides: Settings = {}) => {
      const base = workingRef.current;
      const savedCopy = savedRef.current;
      if (!base || !savedCopy || !claim('settings')) return false;
      const sent = { ...base, ...overrides };
      setWorkingCopy(() => sent);
      setBanners({ success: null, error: null });
      try {
        const answer = await saveSettings(changedSettings(sent, savedCopy));
        setSavedCopy(answer);
        setWorkingCopy((current) => afterSave(answer, sent, current ?? sent));
        setBanners({ success: 'Настройки сохранены', error: null });
        return true;
      } catch (failure) {
        setBanners({ success: null, error: errorMessage(failure) });
        return false;
      } finally {
        release();
      }
    },
    [setSavedCopy, setWorkingCopy],
  );

  const saveWhole = useCallback(
    async (overrides: Settings) => {
      const base = workingRef.current;
      if (!base) return null;
      const sent = { ...base, ...overrides };
      try {
        const answer = await saveSettings(sent);
        // What went along is now what the server holds.
        setSavedCopy(answer);
        setWorkingCopy((current) => afterSave(answer, sent, current ?? sent));
        return answer;
      } catch {
        return null;
      }
    },
    [setSavedCopy, setWorkingCopy],
  );

  const runExclusive = useCallback(
    async <T>(kind: 'account' | 'account-test', work: () => Promise<T>) => {
      if (!claim(kind)) return null;
      try {
        return await work();
      } finally {
        release();
      }
    },
    [],
  );

  return {
    loaded: saved !== null,
    working,
    saved,
    account,
    loadCount,
    models,
    modelsError,
    banners,
    busy,
    edit,
    save,
    saveWhole,
    runExclusive,
    setAccount,
    setBanners,
  };
}
