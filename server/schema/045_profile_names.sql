-- A profile name travels into mail, pushes and logs, so it is one line of at
-- most 100 characters without control characters (C0, DEL, C1 and the
-- Unicode line and paragraph separators). A name written with them is kept,
-- tidied: each run of control characters becomes one space and the ends are
-- trimmed, so a pasted tab does not make the whole profile update fail.

create function private.tidy_profile_name(p_name text) returns text
language sql immutable set search_path = '' as $$
  select nullif(left(btrim(regexp_replace(p_name, '[\x01-\x1f\x7f-\x9f\u2028\u2029]+', ' ', 'g')), 100), '')
$$;
revoke execute on function private.tidy_profile_name(text) from public, anon, authenticated;

create function private.tidy_profile_name_on_write() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  new.name := private.tidy_profile_name(new.name);
  return new;
end
$$;
revoke execute on function private.tidy_profile_name_on_write() from public, anon, authenticated;

update public.profiles set name = private.tidy_profile_name(name)
 where name is distinct from private.tidy_profile_name(name);

alter table public.profiles add constraint profile_name_is_one_short_line
  check (char_length(name) <= 100 and name !~ '[\x01-\x1f\x7f-\x9f\u2028\u2029]');

create trigger tidy_profile_name before insert or update of name on public.profiles
  for each row execute function private.tidy_profile_name_on_write();
