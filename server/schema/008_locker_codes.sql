-- The backup of the locker code; reached only through the three functions.
create table public.locker_codes (
  user_id uuid primary key references auth.users on delete cascade,
  code text not null check (char_length(code) between 1 and 32),
  updated_at timestamptz not null default now()
);
alter table public.locker_codes enable row level security;
revoke all on public.locker_codes from anon, authenticated;

create function public.get_locker_code() returns text
language plpgsql stable security definer set search_path = '' as $$
begin
  if auth.uid() is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  return (select l.code from public.locker_codes l where l.user_id = auth.uid());
end
$$;

create function public.set_locker_code(p_code text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  cleaned text := btrim(p_code);
begin
  if auth.uid() is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if cleaned is null or char_length(cleaned) not between 1 and 32 then
    raise exception 'A locker code has 1 to 32 characters' using errcode = '22023';
  end if;
  insert into public.locker_codes (user_id, code) values (auth.uid(), cleaned)
    on conflict (user_id) do update set code = excluded.code, updated_at = now();
end
$$;

create function public.delete_locker_code() returns void
language plpgsql security definer set search_path = '' as $$
begin
  if auth.uid() is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  delete from public.locker_codes where user_id = auth.uid();
end
$$;

revoke execute on function public.get_locker_code(), public.set_locker_code(text),
  public.delete_locker_code() from public, anon;
grant execute on function public.get_locker_code(), public.set_locker_code(text),
  public.delete_locker_code() to authenticated;
