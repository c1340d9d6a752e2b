-- Friendships and blocks. A friendship is one row per pair, whichever way it
-- was asked: 'pending' while the addressee has not answered, 'accepted' after.
-- Clients only read their own rows (and watch them live); every change goes
-- through the database functions, which check who may make it.
create table public.friendships (
  id uuid primary key default gen_random_uuid(),
  requester_id uuid not null references auth.users on delete cascade,
  addressee_id uuid not null references auth.users on delete cascade,
  status text not null default 'pending' check (status in ('pending', 'accepted')),
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  check (requester_id <> addressee_id)
);
create unique index friendships_pair on public.friendships
  (least(requester_id, addressee_id), greatest(requester_id, addressee_id));
create index friendships_addressee on public.friendships (addressee_id);

alter table public.friendships enable row level security;
create policy "both parties read" on public.friendships for select to authenticated
  using ((select auth.uid()) in (requester_id, addressee_id));
grant select on public.friendships to authenticated;
alter publication quorvel_realtime add table public.friendships;

-- Blocks of an account, and of an address (which may have no account yet).
-- Addresses are kept trimmed and in lower case.
create table public.user_blocks (
  blocker_id uuid not null references auth.users on delete cascade,
  blocked_id uuid not null references auth.users on delete cascade,
  created_at timestamptz not null default now(),
  primary key (blocker_id, blocked_id),
  check (blocker_id <> blocked_id)
);
create index user_blocks_blocked on public.user_blocks (blocked_id);

create table public.email_blocks (
  blocker_id uuid not null references auth.users on delete cascade,
  email text not null check (email = lower(btrim(email))),
  created_at timestamptz not null default now(),
  primary key (blocker_id, email)
);
create index email_blocks_email on public.email_blocks (email);

alter table public.user_blocks enable row level security;
alter table public.email_blocks enable row level security;
revoke all on public.user_blocks, public.email_blocks from anon, authenticated;

-- Whether two users may be told about each other is itself private: a
-- signed-in caller may ask only about pairs they belong to (row policies
-- included); the service and the other database functions, which run with
-- the caller's claims, ask about the caller's own pairs. The claims are read
-- here without auth.uid(), which fails on the empty text that a pooled
-- connection keeps after an earlier request's claims.
create function public.check_pair_caller(p_a uuid, p_b uuid) returns void
language plpgsql stable security definer set search_path = public as $$
declare
  caller uuid := (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')::uuid;
begin
  if caller is not null and caller is distinct from p_a and caller is distinct from p_b then
    raise exception 'Only the two users themselves may ask about each other' using errcode = '42501';
  end if;
end
$$;
revoke execute on function public.check_pair_caller(uuid, uuid) from public, anon, authenticated;

-- An accepted friendship joins the two.
create function public.are_friends(p_a uuid, p_b uuid) returns boolean
language plpgsql stable security definer set search_path = public as $$
begin
  perform public.check_pair_caller(p_a, p_b);
  return exists (select from public.friendships f
                  where least(f.requester_id, f.addressee_id) = least(p_a, p_b)
                    and greatest(f.requester_id, f.addressee_id) = greatest(p_a, p_b)
                    and f.status = 'accepted');
end
$$;

-- The blocker blocked the other's account or the other's address.
create function public.has_blocked(p_blocker uuid, p_blocked uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (select from public.user_blocks b where b.blocker_id = p_blocker and b.blocked_id = p_blocked)
      or exists (select from public.email_blocks e join auth.users u on e.email = lower(btrim(u.email))
                  where e.blocker_id = p_blocker and u.id = p_blocked)
$$;
revoke execute on function public.has_blocked(uuid, uuid) from public, anon, authenticated;

-- One of them blocked the other, by account or by the other's address.
create function public.blocked_between(p_a uuid, p_b uuid) returns boolean
language plpgsql stable security definer set search_path = public as $$
begin
  perform public.check_pair_caller(p_a, p_b);
  return public.has_blocked(p_a, p_b) or public.has_blocked(p_b, p_a);
end
$$;

revoke execute on function public.are_friends(uuid, uuid), public.blocked_between(uuid, uuid) from public, anon;
grant execute on function public.are_friends(uuid, uuid), public.blocked_between(uuid, uuid) to authenticated;
